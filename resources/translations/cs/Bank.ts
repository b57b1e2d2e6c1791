<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ" sourcelanguage="en">
<context>
    <name>Localizable</name>
    <message>
        <source>A message record comes before any movement.</source>
        <translation>Záznam se zprávou je před prvním pohybem.</translation>
    </message>
    <message>
        <source>A movement comes before the statement header.</source>
        <translation>Pohyb je před hlavičkou výpisu.</translation>
    </message>
    <message>
        <source>It is a folder, not a file.</source>
        <translation>Je to složka, ne soubor.</translation>
    </message>
    <message>
        <source>Line %i, element “%@”: %@</source>
        <translation>Řádek %i, prvek „%@“: %@</translation>
    </message>
    <message>
        <source>Line %i: %@</source>
        <translation>Řádek %i: %@</translation>
    </message>
    <message>
        <source>No column holds the amount (such as “Částka”).</source>
        <translation>Žádný sloupec neobsahuje částku (např. „Částka“).</translation>
    </message>
    <message>
        <source>No column holds the date (such as “Datum zaúčtování”).</source>
        <translation>Žádný sloupec neobsahuje datum (např. „Datum zaúčtování“).</translation>
    </message>
    <message>
        <source>The amount does not read: “%@”.</source>
        <translation>Částku nelze přečíst: „%@“.</translation>
    </message>
    <message>
        <source>The attribute “%@” does not read: “%@”.</source>
        <translation>Atribut „%@“ nelze přečíst: „%@“.</translation>
    </message>
    <message>
        <source>The bank statement “%@” cannot be imported.</source>
        <translation>Bankovní výpis „%@“ nelze importovat.</translation>
    </message>
    <message>
        <source>The column %@ does not read: “%@”.</source>
        <translation>Sloupec %@ nelze přečíst: „%@“.</translation>
    </message>
    <message>
        <source>The column “%@” is not a date: “%@”.</source>
        <translation>Sloupec „%@“ neobsahuje datum: „%@“.</translation>
    </message>
    <message>
        <source>The column “%@” is not a symbol: “%@”.</source>
        <translation>Sloupec „%@“ neobsahuje symbol: „%@“.</translation>
    </message>
    <message>
        <source>The column “%@” is not an amount: “%@”.</source>
        <translation>Sloupec „%@“ neobsahuje částku: „%@“.</translation>
    </message>
    <message>
        <source>The element's text is longer than a statement writes.</source>
        <translation>Text prvku je delší, než jaký výpis obsahuje.</translation>
    </message>
    <message>
        <source>The elements nest deeper than a statement does.</source>
        <translation>Prvky jsou vnořeny hlouběji, než je ve výpisu možné.</translation>
    </message>
    <message>
        <source>The encoding “%@” is not one a bank statement uses.</source>
        <translation>Kódování „%@“ bankovní výpisy nepoužívají.</translation>
    </message>
    <message>
        <source>The field “%@” (columns %i–%i) does not read: “%@”.</source>
        <translation>Pole „%@“ (sloupce %i–%i) nelze přečíst: „%@“.</translation>
    </message>
    <message>
        <source>The file cannot be opened: %@</source>
        <translation>Soubor nelze otevřít: %@</translation>
    </message>
    <message>
        <source>The file declares a document type; a statement has none.</source>
        <translation>Soubor deklaruje typ dokumentu; výpis žádný nemá.</translation>
    </message>
    <message>
        <source>The file has no statement header (record 074).</source>
        <translation>Soubor nemá hlavičku výpisu (záznam 074).</translation>
    </message>
    <message>
        <source>The file has no statement header (record HLAVA).</source>
        <translation>Soubor nemá hlavičku výpisu (záznam HLAVA).</translation>
    </message>
    <message>
        <source>The file holds a second statement header; import one statement at a time.</source>
        <translation>Soubor obsahuje druhou hlavičku výpisu; importujte výpisy po jednom.</translation>
    </message>
    <message>
        <source>The file holds binary data (a NUL byte at offset %li), not text.</source>
        <translation>Soubor obsahuje binární data (bajt NUL na pozici %li), ne text.</translation>
    </message>
    <message>
        <source>The file holds no statement.</source>
        <translation>Soubor neobsahuje žádný výpis.</translation>
    </message>
    <message>
        <source>The file is larger than %i MB, more than any bank statement.</source>
        <translation>Soubor je větší než %i MB, větší než jakýkoli bankovní výpis.</translation>
    </message>
    <message>
        <source>The file is neither UTF-8 nor in a Czech code page (byte 0x%@ at offset %li).</source>
        <translation>Soubor není v UTF-8 ani v české kódové stránce (bajt 0x%@ na pozici %li).</translation>
    </message>
    <message>
        <source>The file says it is UTF-8 but is not.</source>
        <translation>Soubor uvádí kódování UTF-8, ale v něm není.</translation>
    </message>
    <message>
        <source>The file uses an entity of its own.</source>
        <translation>Soubor používá vlastní entitu.</translation>
    </message>
    <message>
        <source>The line is empty.</source>
        <translation>Řádek je prázdný.</translation>
    </message>
    <message>
        <source>The movements do not add up to the turnovers of the header.</source>
        <translation>Součet pohybů nesouhlasí s obraty v hlavičce.</translation>
    </message>
    <message>
        <source>The old balance with the turnovers does not give the new balance.</source>
        <translation>Starý zůstatek s obraty nedává nový zůstatek.</translation>
    </message>
    <message>
        <source>The opening balance with the turnovers does not give the closing balance.</source>
        <translation>Počáteční zůstatek s obraty nedává konečný zůstatek.</translation>
    </message>
    <message>
        <source>The record %@ has %i columns, its layout needs %i.</source>
        <translation>Záznam %@ má %i sloupců, jeho formát jich vyžaduje %i.</translation>
    </message>
    <message>
        <source>The record is %i characters long, its layout needs %i.</source>
        <translation>Záznam má %i znaků, jeho formát jich vyžaduje %i.</translation>
    </message>
    <message>
        <source>The record is %i characters long, longer than the %i of its layout.</source>
        <translation>Záznam má %i znaků, víc než %i jeho formátu.</translation>
    </message>
    <message>
        <source>The record type “%@” is not one of a statement (074, 075, 076, 078, 079).</source>
        <translation>Typ záznamu „%@“ nepatří do výpisu (074, 075, 076, 078, 079).</translation>
    </message>
    <message>
        <source>The record “%@” is not one of a statement (HLAVA, UC_POLOZKA, NEUC_POLOZKA).</source>
        <translation>Záznam „%@“ nepatří do výpisu (HLAVA, UC_POLOZKA, NEUC_POLOZKA).</translation>
    </message>
    <message>
        <source>The statement has more than %i movements.</source>
        <translation>Výpis má více než %i pohybů.</translation>
    </message>
    <message>
        <source>The statement lacks its balances or turnovers.</source>
        <translation>Výpisu chybí zůstatky nebo obraty.</translation>
    </message>
    <message>
        <source>The statement says it holds %i transactions but holds %i.</source>
        <translation>Výpis uvádí %i transakcí, ale obsahuje %i.</translation>
    </message>
    <message>
        <source>The text holds the control character U+%@.</source>
        <translation>Text obsahuje řídicí znak U+%@.</translation>
    </message>
    <message>
        <source>This is not a Moneta statement: its root element is “%@”.</source>
        <translation>Toto není výpis Moneta: jeho kořenový prvek je „%@“.</translation>
    </message>
    <message>
        <source>account</source>
        <translation>účet</translation>
    </message>
    <message>
        <source>statement number</source>
        <translation>číslo výpisu</translation>
    </message>
    <message>
        <source>statement date</source>
        <translation>datum výpisu</translation>
    </message>
    <message>
        <source>counter-account</source>
        <translation>protiúčet</translation>
    </message>
    <message>
        <source>amount</source>
        <translation>částka</translation>
    </message>
    <message>
        <source>posting code</source>
        <translation>kód účtování</translation>
    </message>
    <message>
        <source>variable symbol</source>
        <translation>variabilní symbol</translation>
    </message>
    <message>
        <source>constant symbol</source>
        <translation>konstantní symbol</translation>
    </message>
    <message>
        <source>specific symbol</source>
        <translation>specifický symbol</translation>
    </message>
    <message>
        <source>value date</source>
        <translation>datum valuty</translation>
    </message>
    <message>
        <source>posting date</source>
        <translation>datum zaúčtování</translation>
    </message>
    <message>
        <source>Add Bank Account</source>
        <translation>Přidat bankovní účet</translation>
    </message>
    <message>
        <source>Remove Bank Account</source>
        <translation>Odstranit bankovní účet</translation>
    </message>
    <message>
        <source>Make Default</source>
        <translation>Nastavit jako výchozí</translation>
    </message>
    <message>
        <source>Account number:</source>
        <translation>Číslo účtu:</translation>
    </message>
    <message>
        <source>Bank code:</source>
        <translation>Kód banky:</translation>
    </message>
    <message>
        <source>IBAN:</source>
        <translation>IBAN:</translation>
    </message>
    <message>
        <source>BIC:</source>
        <translation>BIC:</translation>
    </message>
    <message>
        <source>Account Number</source>
        <translation>Číslo účtu</translation>
    </message>
    <message>
        <source>You cannot remove your only bank account.</source>
        <translation>Nemůžete odstranit svůj jediný bankovní účet.</translation>
    </message>
    <message>
        <source>One bank account must always be present.</source>
        <translation>Vždy musí existovat alespoň jeden bankovní účet.</translation>
    </message>
    <message>
        <source>Do you really want to remove bank account %@ including all bank statements?</source>
        <translation>Opravdu chcete odstranit bankovní účet %@ včetně všech bankovních výpisů?</translation>
    </message>
    <message>
        <source>ABO File...</source>
        <translation>Soubor ABO…</translation>
    </message>
    <message>
        <source>Add the rows of the statement as items, or pair them with invoices:</source>
        <translation>Přidejte řádky výpisu jako položky, nebo je spárujte s fakturami:</translation>
    </message>
    <message>
        <source>Add to Bank Statement</source>
        <translation>Přidat do bankovního výpisu</translation>
    </message>
    <message>
        <source>Aggregate into one item</source>
        <translation>Sloučit do jedné položky</translation>
    </message>
    <message>
        <source>Balance:</source>
        <translation>Zůstatek:</translation>
    </message>
    <message>
        <source>Bank Accounts...</source>
        <translation>Bankovní účty…</translation>
    </message>
    <message>
        <source>Bank statement with this number already exists. Please enter a different number:</source>
        <translation>Bankovní výpis s tímto číslem již existuje. Zadejte prosím jiné číslo:</translation>
    </message>
    <message>
        <source>Counter-account</source>
        <translation>Protiúčet</translation>
    </message>
    <message>
        <source>Do you really want to remove bank statement item '%@'?</source>
        <translation>Opravdu chcete odstranit položku bankovního výpisu „%@“?</translation>
    </message>
    <message>
        <source>Enter item text:</source>
        <translation>Zadejte text položky:</translation>
    </message>
    <message>
        <source>Fimbo found more than one invoice with variable symbol %@. Please, select the correct one.</source>
        <translation>Fimbo našlo více faktur s variabilním symbolem %@. Vyberte prosím tu správnou.</translation>
    </message>
    <message>
        <source>GPC File...</source>
        <translation>Soubor GPC…</translation>
    </message>
    <message>
        <source>Import Bank Statement</source>
        <translation>Import bankovního výpisu</translation>
    </message>
    <message>
        <source>Moneta XML File...</source>
        <translation>Soubor XML Moneta…</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Poznámka</translation>
    </message>
    <message>
        <source>Pay Advance Bill...</source>
        <translation>Zaplatit zálohu…</translation>
    </message>
    <message>
        <source>Pay Invoice...</source>
        <translation>Zaplatit fakturu…</translation>
    </message>
    <message>
        <source>Pay Invoices Automatically</source>
        <translation>Automaticky zaplatit faktury</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Vybrat</translation>
    </message>
    <message>
        <source>Select advance bill:</source>
        <translation>Vyberte zálohu:</translation>
    </message>
    <message>
        <source>Select invoice:</source>
        <translation>Vyberte fakturu:</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Přeskočit</translation>
    </message>
    <message>
        <source>Subtype...</source>
        <translation>Podtyp…</translation>
    </message>
    <message>
        <source>You need to select subtype first.</source>
        <translation>Nejprve musíte vybrat podtyp.</translation>
    </message>
    <message>
        <source>ČSOB TXT File...</source>
        <translation>Soubor TXT ČSOB…</translation>
    </message>
    <message>
        <source>Česká spořitelna CSV File...</source>
        <translation>Soubor CSV České spořitelny…</translation>
    </message>
</context>
</TS>
