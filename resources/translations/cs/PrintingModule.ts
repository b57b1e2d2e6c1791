<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ" sourcelanguage="en">
<context>
    <name>Localizable</name>
    <message>
        <source>All Months</source>
        <translation>Všechny měsíce</translation>
    </message>
    <message>
        <source>Jan</source>
        <translation>led</translation>
    </message>
    <message>
        <source>Feb</source>
        <translation>úno</translation>
    </message>
    <message>
        <source>Mar</source>
        <translation>bře</translation>
    </message>
    <message>
        <source>Apr</source>
        <translation>dub</translation>
    </message>
    <message>
        <source>May</source>
        <translation>kvě</translation>
    </message>
    <message>
        <source>Jun</source>
        <translation>čvn</translation>
    </message>
    <message>
        <source>Jul</source>
        <translation>čvc</translation>
    </message>
    <message>
        <source>Aug</source>
        <translation>srp</translation>
    </message>
    <message>
        <source>Sep</source>
        <translation>zář</translation>
    </message>
    <message>
        <source>Oct</source>
        <translation>říj</translation>
    </message>
    <message>
        <source>Nov</source>
        <translation>lis</translation>
    </message>
    <message>
        <source>Dec</source>
        <translation>pro</translation>
    </message>
    <message>
        <source>Cash Register Expenses</source>
        <translation>Výdajové pokladní doklady</translation>
    </message>
    <message>
        <source>Cash Register Income</source>
        <translation>Příjmové pokladní doklady</translation>
    </message>
    <message>
        <source>Choose a folder for the PDF files</source>
        <translation>Vyberte složku pro soubory PDF</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Doklad</translation>
    </message>
    <message>
        <source>Documents:</source>
        <translation>Doklady:</translation>
    </message>
    <message>
        <source>Further deductions:</source>
        <translation>Další odčitatelné položky:</translation>
    </message>
    <message>
        <source>Mass Printing</source>
        <translation>Hromadný tisk</translation>
    </message>
    <message>
        <source>No items selected!</source>
        <translation>Nejsou vybrány žádné položky!</translation>
    </message>
    <message>
        <source>Overviews</source>
        <translation>Přehledy</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Zobrazit</translation>
    </message>
    <message>
        <source>Some files could not be saved.</source>
        <translation>Některé soubory se nepodařilo uložit.</translation>
    </message>
    <message>
        <source>Some items failed to print.</source>
        <translation>Některé položky se nepodařilo vytisknout.</translation>
    </message>
    <message>
        <source>Some items need to be selected.</source>
        <translation>Je třeba vybrat některé položky.</translation>
    </message>
    <message>
        <source>This will update all investment items. Do you wish to continue?</source>
        <translation>Tímto se aktualizují všechny vybrané investice. Chcete pokračovat?</translation>
    </message>
    <message>
        <source>Write Off Investments...</source>
        <translation>Odepsat investice...</translation>
    </message>
    <message>
        <source>Year:</source>
        <translation>Rok:</translation>
    </message>
    <message>
        <source>Cash In</source>
        <translation>Příjmy pokladny</translation>
    </message>
    <message>
        <source>Cash Out</source>
        <translation>Výdaje pokladny</translation>
    </message>
    <message>
        <source>Expense Base</source>
        <translation>Základ výdajů</translation>
    </message>
    <message>
        <source>Expense VAT</source>
        <translation>DPH výdajů</translation>
    </message>
    <message>
        <source>Further deductions</source>
        <translation>Další odčitatelné položky</translation>
    </message>
    <message>
        <source>Income Base</source>
        <translation>Základ příjmů</translation>
    </message>
    <message>
        <source>Income VAT</source>
        <translation>DPH příjmů</translation>
    </message>
    <message>
        <source>Input Base</source>
        <translation>Základ na vstupu</translation>
    </message>
    <message>
        <source>Input VAT</source>
        <translation>DPH na vstupu</translation>
    </message>
    <message>
        <source>Investments written off</source>
        <translation>Odpisy investic</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Měsíc</translation>
    </message>
    <message>
        <source>Output Base</source>
        <translation>Základ na výstupu</translation>
    </message>
    <message>
        <source>Output VAT</source>
        <translation>DPH na výstupu</translation>
    </message>
    <message>
        <source>Tax base</source>
        <translation>Základ daně</translation>
    </message>
    <message>
        <source>VAT Due</source>
        <translation>Vlastní daňová povinnost</translation>
    </message>
    <message>
        <source>VAT Rate</source>
        <translation>Sazba DPH</translation>
    </message>
</context>
</TS>
