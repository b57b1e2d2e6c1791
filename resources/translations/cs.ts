<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ" sourcelanguage="en">
<context>
    <name>Localizable</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Smazat</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Přejmenovat</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Ukončit</translation>
    </message>
    <message>
        <source>Unauthorize</source>
        <translation>Zrušit autorizaci</translation>
    </message>
    <message>
        <source>Proceed Anyway</source>
        <translation>Přesto pokračovat</translation>
    </message>
    <message>
        <source>Change Synchronization</source>
        <translation>Změnit synchronizaci</translation>
    </message>
    <message>
        <source>You are already authorized with Dropbox.</source>
        <translation>Dropbox již máte autorizovaný.</translation>
    </message>
    <message>
        <source>Are you sure you want to unauthorize with Dropbox?</source>
        <translation>Opravdu chcete zrušit autorizaci služby Dropbox?</translation>
    </message>
    <message>
        <source>By unauthorizing Dropbox, Fimbo will no longer be able to sync your accounts over Dropbox.</source>
        <translation>Po zrušení autorizace nebude Fimbo moci synchronizovat vaše účty přes Dropbox.</translation>
    </message>
    <message>
        <source>This change will take effect next launch.</source>
        <translation>Změna se projeví při příštím spuštění.</translation>
    </message>
    <message>
        <source>There is an update in progress. Do you really want to quit?</source>
        <translation>Právě probíhá aktualizace. Opravdu chcete aplikaci ukončit?</translation>
    </message>
    <message>
        <source>Fimbo is either currently checking for available updates, or downloading an update. If you quit, the downloaded update will be discarded.</source>
        <translation>Fimbo právě hledá dostupné aktualizace nebo stahuje aktualizaci. Pokud aplikaci ukončíte, stažená aktualizace bude zahozena.</translation>
    </message>
    <message>
        <source>Failed to find an account object in document.</source>
        <translation>V dokumentu se nepodařilo najít objekt účtu.</translation>
    </message>
    <message>
        <source>Account '%@' cannot be synced using %@.</source>
        <translation>Účet „%@“ nelze synchronizovat pomocí služby %@.</translation>
    </message>
    <message>
        <source>Make sure that iCloud is enabled or that you have authorized with Dropbox. You can re-authorize Dropbox from the Fimbo application menu.</source>
        <translation>Ujistěte se, že máte zapnutý iCloud nebo že jste autorizovali Dropbox. Dropbox můžete znovu autorizovat z nabídky aplikace Fimbo.</translation>
    </message>
    <message>
        <source>This account requires password in order to open:</source>
        <translation>Pro otevření tohoto účtu je vyžadováno heslo:</translation>
    </message>
    <message>
        <source>Password doesn't match.</source>
        <translation>Heslo nesouhlasí.</translation>
    </message>
    <message>
        <source>There was an issue during synchronization of %@.</source>
        <translation>Při synchronizaci účtu %@ nastal problém.</translation>
    </message>
    <message>
        <source>If these issues persist, please contact our support.</source>
        <translation>Pokud potíže přetrvávají, kontaktujte prosím naši podporu.</translation>
    </message>
    <message>
        <source>There are no accounts open.</source>
        <translation>Není otevřen žádný účet.</translation>
    </message>
    <message>
        <source>Open an account and try again.</source>
        <translation>Otevřete účet a zkuste to znovu.</translation>
    </message>
    <message>
        <source>Select an invoice to add the time to:</source>
        <translation>Vyberte fakturu, do které chcete čas přidat:</translation>
    </message>
    <message>
        <source>An error occurred while importing this account.</source>
        <translation>Při importu tohoto účtu došlo k chybě.</translation>
    </message>
    <message>
        <source>Due to technical reasons, it is not advised to import 1.x accounts under English locale. Please consider switching your system language to Czech and restarting Fimbo 2 before performing the import.</source>
        <translation>Z technických důvodů nedoporučujeme importovat účty verze 1.x v anglickém prostředí. Před importem prosím zvažte přepnutí jazyka systému na češtinu a nové spuštění aplikace Fimbo 2.</translation>
    </message>
    <message>
        <source>It is recommended to Czech users to even create accounts under Czech locale, because Fimbo 2 prepopulates the account with data in the current locale.</source>
        <translation>Českým uživatelům doporučujeme zakládat v českém prostředí i nové účty, protože Fimbo 2 předvyplní účet údaji podle aktuálního jazyka.</translation>
    </message>
    <message>
        <source>Account '%@' is open. Close it before modifying it.</source>
        <translation>Účet „%@“ je otevřený. Před úpravou ho zavřete.</translation>
    </message>
    <message>
        <source>An account with this name already exists. Please remove the account before re-importing it.</source>
        <translation>Účet s tímto názvem již existuje. Před opětovným importem ho prosím odstraňte.</translation>
    </message>
    <message>
        <source>An account with this name already exists. Please select a different name.</source>
        <translation>Účet s tímto názvem již existuje. Zvolte prosím jiný název.</translation>
    </message>
    <message>
        <source>You need to first authorize with Dropbox.</source>
        <translation>Nejprve musíte autorizovat Dropbox.</translation>
    </message>
    <message>
        <source>Authorize with Dropbox and reselect this option.</source>
        <translation>Autorizujte Dropbox a zvolte tuto možnost znovu.</translation>
    </message>
    <message>
        <source>iCloud seems to be turned off on this device.</source>
        <translation>Na tomto zařízení je iCloud zřejmě vypnutý.</translation>
    </message>
    <message>
        <source>Turn on Documents and Data for your iCloud account in the Settings application. Fimbo cannot move this account.</source>
        <translation>V Nastavení zapněte pro svůj účet iCloud Dokumenty a data. Fimbo nemůže tento účet přesunout.</translation>
    </message>
    <message>
        <source>Do you really want to delete account '%@'?</source>
        <translation>Opravdu chcete smazat účet „%@“?</translation>
    </message>
    <message>
        <source>Do you really want to turn off synchronization for this account?</source>
        <translation>Opravdu chcete u tohoto účtu vypnout synchronizaci?</translation>
    </message>
    <message>
        <source>This will stop synchronization with other devices.</source>
        <translation>Tím se zastaví synchronizace s ostatními zařízeními.</translation>
    </message>
    <message>
        <source>Do you really want to turn on synchronization with Dropbox?</source>
        <translation>Opravdu chcete zapnout synchronizaci přes Dropbox?</translation>
    </message>
    <message>
        <source>Do you really want to turn on synchronization with iCloud?</source>
        <translation>Opravdu chcete zapnout synchronizaci přes iCloud?</translation>
    </message>
    <message>
        <source>This will start synchronization with other devices.</source>
        <translation>Tím se spustí synchronizace s ostatními zařízeními.</translation>
    </message>
    <message>
        <source>Enter new name:</source>
        <translation>Zadejte nový název:</translation>
    </message>
    <message>
        <source>The account name cannot be empty.</source>
        <translation>Název účtu nesmí být prázdný.</translation>
    </message>
    <message>
        <source>This action cannot be undone.</source>
        <translation>Tuto akci nelze vrátit zpět.</translation>
    </message>
    <message>
        <source>Invoice %@/%i</source>
        <translation>Faktura %@/%i</translation>
    </message>
    <message>
        <source>Cash register document %@/%i</source>
        <translation>Pokladní doklad %@/%i</translation>
    </message>
    <message>
        <source>There is no invoice with amount %0.2f.</source>
        <translation>Neexistuje žádná faktura s částkou %0.2f.</translation>
    </message>
    <message>
        <source>There is no advance bill with amount %0.2f.</source>
        <translation>Neexistuje žádná zálohová faktura s částkou %0.2f.</translation>
    </message>
    <message>
        <source>Please, confirm change of VAT rate of all item prices to %i%%.</source>
        <translation>Potvrďte prosím změnu sazby DPH u cen všech položek na %i %%.</translation>
    </message>
    <message>
        <source>%i items added</source>
        <translation>Přidané položky: %i</translation>
    </message>
    <message>
        <source>%i items were not imported because they were not in the correct format.</source>
        <translation>Položky, které nebyly ve správném formátu, se neimportovaly: %i.</translation>
    </message>
    <message>
        <source>Adding %@ items from invoice item %@ in invoice %@/%i.</source>
        <translation>Z položky %2$@ faktury %3$@/%4$i se přidává %1$@ ks.</translation>
    </message>
    <message>
        <source>Removing %@ items by duplicating invoice item %@ in invoice %@/%i.</source>
        <translation>Odebírá se %1$@ ks duplikováním položky %2$@ faktury %3$@/%4$i.</translation>
    </message>
    <message>
        <source>Created with %@ items from invoice item %@ in invoice %@/%i.</source>
        <translation>Vytvořeno s %1$@ ks z položky %2$@ faktury %3$@/%4$i.</translation>
    </message>
    <message>
        <source>The file is not a readable property list.</source>
        <translation>Soubor není čitelný seznam vlastností (property list).</translation>
    </message>
    <message>
        <source>The data cannot be saved as a property list.</source>
        <translation>Data nelze uložit jako seznam vlastností (property list).</translation>
    </message>
    <message>
        <source>The file could not be opened.</source>
        <translation>Soubor se nepodařilo otevřít.</translation>
    </message>
    <message>
        <source>The file could not be saved.</source>
        <translation>Soubor se nepodařilo uložit.</translation>
    </message>
    <message>
        <source>The download failed.</source>
        <translation>Stahování se nezdařilo.</translation>
    </message>
    <message>
        <source>The synchronization folder cannot be changed.</source>
        <translation>Složku synchronizace nelze změnit.</translation>
    </message>
    <message>
        <source>The account cannot be synchronized.</source>
        <translation>Účet nelze synchronizovat.</translation>
    </message>
    <message>
        <source>%@ Support</source>
        <translation>Podpora %@</translation>
    </message>
    <message>
        <source>%@ needs its %@.</source>
        <translation>%1$@ potřebuje %2$@.</translation>
    </message>
    <message>
        <source>%@, line %i: a quoted field is not closed.</source>
        <translation>%@, řádek %i: pole v uvozovkách není uzavřené.</translation>
    </message>
    <message>
        <source>A store is already open.</source>
        <translation>Úložiště je již otevřené.</translation>
    </message>
    <message>
        <source>A value is missing.</source>
        <translation>Chybí hodnota.</translation>
    </message>
    <message>
        <source>About %@</source>
        <translation>O aplikaci %@</translation>
    </message>
    <message>
        <source>Account '%@' could not be backed up.</source>
        <translation>Účet „%@“ se nepodařilo zálohovat.</translation>
    </message>
    <message>
        <source>Account '%@' could not be created.</source>
        <translation>Účet „%@“ se nepodařilo vytvořit.</translation>
    </message>
    <message>
        <source>Account '%@' could not be deleted.</source>
        <translation>Účet „%@“ se nepodařilo smazat.</translation>
    </message>
    <message>
        <source>Account '%@' could not be opened.</source>
        <translation>Účet „%@“ se nepodařilo otevřít.</translation>
    </message>
    <message>
        <source>Account '%@' could not be renamed.</source>
        <translation>Účet „%@“ se nepodařilo přejmenovat.</translation>
    </message>
    <message>
        <source>Account '%@' could not be restored.</source>
        <translation>Účet „%@“ se nepodařilo obnovit.</translation>
    </message>
    <message>
        <source>Account '%@' no longer exists.</source>
        <translation>Účet „%@“ již neexistuje.</translation>
    </message>
    <message>
        <source>An account cannot be restored from itself.</source>
        <translation>Účet nelze obnovit sám ze sebe.</translation>
    </message>
    <message>
        <source>Check for Updates...</source>
        <translation>Zkontrolovat aktualizace…</translation>
    </message>
    <message>
        <source>Copy Diagnostic Information</source>
        <translation>Kopírovat diagnostické informace</translation>
    </message>
    <message>
        <source>Copy Log File Path</source>
        <translation>Kopírovat cestu k souboru protokolu</translation>
    </message>
    <message>
        <source>Debug</source>
        <translation>Ladění</translation>
    </message>
    <message>
        <source>It is still used by other items (%@).</source>
        <translation>Stále ho používají jiné položky (%@).</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Protokol</translation>
    </message>
    <message>
        <source>No Synchronization</source>
        <translation>Bez synchronizace</translation>
    </message>
    <message>
        <source>No document type is registered.</source>
        <translation>Není registrován žádný typ dokumentu.</translation>
    </message>
    <message>
        <source>Open Log Folder</source>
        <translation>Otevřít složku protokolů</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Načíst znovu</translation>
    </message>
    <message>
        <source>Show Log</source>
        <translation>Zobrazit protokol</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>Podpora</translation>
    </message>
    <message>
        <source>Support...</source>
        <translation>Podpora…</translation>
    </message>
    <message>
        <source>The account cannot be opened.</source>
        <translation>Účet nelze otevřít.</translation>
    </message>
    <message>
        <source>The account has no store file.</source>
        <translation>Účet nemá soubor s daty.</translation>
    </message>
    <message>
        <source>The account information could not be saved.</source>
        <translation>Údaje o účtu se nepodařilo uložit.</translation>
    </message>
    <message>
        <source>The account information in “%@” cannot be used.</source>
        <translation>Údaje o účtu v „%@“ nelze použít.</translation>
    </message>
    <message>
        <source>The account name cannot begin with a dot.</source>
        <translation>Název účtu nesmí začínat tečkou.</translation>
    </message>
    <message>
        <source>The account name cannot contain a slash or a backslash.</source>
        <translation>Název účtu nesmí obsahovat lomítko ani zpětné lomítko.</translation>
    </message>
    <message>
        <source>The account name cannot contain control characters.</source>
        <translation>Název účtu nesmí obsahovat řídicí znaky.</translation>
    </message>
    <message>
        <source>The account name is too long.</source>
        <translation>Název účtu je příliš dlouhý.</translation>
    </message>
    <message>
        <source>The account “%@” could not be imported.</source>
        <translation>Účet „%@“ se nepodařilo importovat.</translation>
    </message>
    <message>
        <source>The backup cannot be placed inside the account.</source>
        <translation>Zálohu nelze uložit dovnitř účtu.</translation>
    </message>
    <message>
        <source>The changes could not be saved.</source>
        <translation>Změny se nepodařilo uložit.</translation>
    </message>
    <message>
        <source>The document identifier is missing.</source>
        <translation>Chybí identifikátor dokumentu.</translation>
    </message>
    <message>
        <source>The document “%@” could not be opened.</source>
        <translation>Dokument „%@“ se nepodařilo otevřít.</translation>
    </message>
    <message>
        <source>The file %@ could not be read.</source>
        <translation>Soubor %@ se nepodařilo přečíst.</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>Soubor neexistuje.</translation>
    </message>
    <message>
        <source>The file is too large.</source>
        <translation>Soubor je příliš velký.</translation>
    </message>
    <message>
        <source>The folder of accounts cannot be imported.</source>
        <translation>Složku s účty nelze importovat.</translation>
    </message>
    <message>
        <source>The folder of accounts could not be created.</source>
        <translation>Složku pro účty se nepodařilo vytvořit.</translation>
    </message>
    <message>
        <source>The folder “%@” could not be created.</source>
        <translation>Složku „%@“ se nepodařilo vytvořit.</translation>
    </message>
    <message>
        <source>The item cannot be deleted.</source>
        <translation>Položku nelze smazat.</translation>
    </message>
    <message>
        <source>The item cannot be read.</source>
        <translation>Položku nelze načíst.</translation>
    </message>
    <message>
        <source>The item does not belong to this account.</source>
        <translation>Položka nepatří do tohoto účtu.</translation>
    </message>
    <message>
        <source>The key is missing.</source>
        <translation>Chybí klíč.</translation>
    </message>
    <message>
        <source>The kind of item is missing.</source>
        <translation>Chybí druh položky.</translation>
    </message>
    <message>
        <source>The number is out of range.</source>
        <translation>Číslo je mimo povolený rozsah.</translation>
    </message>
    <message>
        <source>The password cannot be stored.</source>
        <translation>Heslo nelze uložit.</translation>
    </message>
    <message>
        <source>The password could not be stored.</source>
        <translation>Heslo se nepodařilo uložit.</translation>
    </message>
    <message>
        <source>The synchronization of account '%@' could not be changed.</source>
        <translation>Synchronizaci účtu „%@“ se nepodařilo změnit.</translation>
    </message>
    <message>
        <source>The synchronization type is not valid.</source>
        <translation>Typ synchronizace není platný.</translation>
    </message>
    <message>
        <source>The system has no source of random numbers.</source>
        <translation>Systém nemá zdroj náhodných čísel.</translation>
    </message>
    <message>
        <source>The text encoding is not supported.</source>
        <translation>Kódování textu není podporováno.</translation>
    </message>
    <message>
        <source>The text is not a decimal number.</source>
        <translation>Text není desetinné číslo.</translation>
    </message>
    <message>
        <source>The value is not a %@.</source>
        <translation>Hodnota není typu %@.</translation>
    </message>
    <message>
        <source>The value is not a dictionary.</source>
        <translation>Hodnota není slovník.</translation>
    </message>
    <message>
        <source>The value is not a list.</source>
        <translation>Hodnota není seznam.</translation>
    </message>
    <message>
        <source>This name cannot be used for an account.</source>
        <translation>Tento název nelze pro účet použít.</translation>
    </message>
    <message>
        <source>Updates come from your system's package manager.</source>
        <translation>Aktualizace zajišťuje správce balíčků vašeho systému.</translation>
    </message>
    <message>
        <source>Version %@</source>
        <translation>Verze %@</translation>
    </message>
    <message>
        <source>Version %@ is installed. Use your distribution's software updates to get a newer one.</source>
        <translation>Je nainstalována verze %@. Novější verzi získáte pomocí aktualizací softwaru vaší distribuce.</translation>
    </message>
    <message>
        <source>Write to Support...</source>
        <translation>Napsat podpoře…</translation>
    </message>
    <message>
        <source>“%@” is a link, which an account cannot contain.</source>
        <translation>„%@“ je odkaz, a ten účet nesmí obsahovat.</translation>
    </message>
    <message>
        <source>“%@” is not a number.</source>
        <translation>„%@“ není číslo.</translation>
    </message>
    <message>
        <source>“%@” is not a regular file.</source>
        <translation>„%@“ není běžný soubor.</translation>
    </message>
    <message>
        <source>“%@” is not a valid value.</source>
        <translation>„%@“ není platná hodnota.</translation>
    </message>
    <message>
        <source>“%@” is not an account.</source>
        <translation>„%@“ není účet.</translation>
    </message>
</context>
</TS>
