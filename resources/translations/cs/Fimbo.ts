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
        <source>Account &apos;%@&apos; cannot be synced using %@.</source>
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
        <source>Password doesn&apos;t match.</source>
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
        <source>Account &apos;%@&apos; is open. Close it before modifying it.</source>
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
        <source>Do you really want to delete account &apos;%@&apos;?</source>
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
        <source>Account &apos;%@&apos; could not be backed up.</source>
        <translation>Účet „%@“ se nepodařilo zálohovat.</translation>
    </message>
    <message>
        <source>Account &apos;%@&apos; could not be created.</source>
        <translation>Účet „%@“ se nepodařilo vytvořit.</translation>
    </message>
    <message>
        <source>Account &apos;%@&apos; could not be deleted.</source>
        <translation>Účet „%@“ se nepodařilo smazat.</translation>
    </message>
    <message>
        <source>Account &apos;%@&apos; could not be opened.</source>
        <translation>Účet „%@“ se nepodařilo otevřít.</translation>
    </message>
    <message>
        <source>Account &apos;%@&apos; could not be renamed.</source>
        <translation>Účet „%@“ se nepodařilo přejmenovat.</translation>
    </message>
    <message>
        <source>Account &apos;%@&apos; could not be restored.</source>
        <translation>Účet „%@“ se nepodařilo obnovit.</translation>
    </message>
    <message>
        <source>Account &apos;%@&apos; no longer exists.</source>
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
        <source>The synchronization of account &apos;%@&apos; could not be changed.</source>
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
        <source>The file holds a NUL character, which text cannot hold.</source>
        <translation>Soubor obsahuje znak NUL, který text obsahovat nemůže.</translation>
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
        <source>Updates come from your system&apos;s package manager.</source>
        <translation>Aktualizace zajišťuje správce balíčků vašeho systému.</translation>
    </message>
    <message>
        <source>Version %@</source>
        <translation>Verze %@</translation>
    </message>
    <message>
        <source>Version %@ is installed. Use your distribution&apos;s software updates to get a newer one.</source>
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
    <message>
        <source>Account &apos;%@&apos; was changed on another device.</source>
        <translation>Účet &apos;%@&apos; byl změněn na jiném zařízení.</translation>
    </message>
    <message>
        <source>Close the account and open it again to see the changes.</source>
        <translation>Zavřete účet a znovu jej otevřete, abyste viděli změny.</translation>
    </message>
    <message>
        <source>Fimbo opens only account folders (%@).</source>
        <translation>Fimbo otevírá pouze složky účtů (%@).</translation>
    </message>
    <message>
        <source>Fimbo accounts (*.%@)</source>
        <translation>Účty Fimbo (*.%@)</translation>
    </message>
    <message>
        <source>Some changes could not be saved.</source>
        <translation>Některé změny se nepodařilo uložit.</translation>
    </message>
    <message>
        <source>If you quit now, the changes that could not be saved are lost.</source>
        <translation>Pokud aplikaci nyní ukončíte, neuložené změny budou ztraceny.</translation>
    </message>
    <message>
        <source>Quit Anyway</source>
        <translation>Přesto ukončit</translation>
    </message>
    <message>
        <source>Accounts</source>
        <translation>Účty</translation>
    </message>
    <message>
        <source>Welcome to Fimbo</source>
        <translation>Vítejte ve Fimbu</translation>
    </message>
    <message>
        <source>Create your first account to start keeping your books, or import an account you already have.</source>
        <translation>Vytvořte svůj první účet a začněte vést účetnictví, nebo importujte účet, který už máte.</translation>
    </message>
    <message>
        <source>Create New Account...</source>
        <translation>Vytvořit nový účet…</translation>
    </message>
    <message>
        <source>Import Account...</source>
        <translation>Importovat účet…</translation>
    </message>
    <message>
        <source>New Account...</source>
        <translation>Nový účet…</translation>
    </message>
    <message>
        <source>Import...</source>
        <translation>Importovat…</translation>
    </message>
    <message>
        <source>Synchronization:</source>
        <translation>Synchronizace:</translation>
    </message>
    <message>
        <source>iCloud</source>
        <translation>iCloud</translation>
    </message>
    <message>
        <source>Dropbox</source>
        <translation>Dropbox</translation>
    </message>
    <message>
        <source>Rename...</source>
        <translation>Přejmenovat…</translation>
    </message>
    <message>
        <source>Back Up...</source>
        <translation>Zálohovat…</translation>
    </message>
    <message>
        <source>Restore...</source>
        <translation>Obnovit…</translation>
    </message>
    <message>
        <source>Delete...</source>
        <translation>Smazat…</translation>
    </message>
    <message>
        <source>Select an account.</source>
        <translation>Vyberte účet.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Otevřít</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Účet</translation>
    </message>
    <message>
        <source>New Account</source>
        <translation>Nový účet</translation>
    </message>
    <message>
        <source>Create a new account</source>
        <translation>Vytvořit nový účet</translation>
    </message>
    <message>
        <source>Account name</source>
        <translation>Název účtu</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Nepovinné</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Název:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Heslo:</translation>
    </message>
    <message>
        <source>Repeat password:</source>
        <translation>Heslo znovu:</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Vytvořit</translation>
    </message>
    <message>
        <source>Fimbo</source>
        <translation>Fimbo</translation>
    </message>
    <message>
        <source>Authorize Dropbox...</source>
        <translation>Autorizovat Dropbox…</translation>
    </message>
    <message>
        <source>Unauthorize Dropbox...</source>
        <translation>Zrušit autorizaci Dropboxu…</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Jazyk</translation>
    </message>
    <message>
        <source>Release Information...</source>
        <translation>Informace o verzi…</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Soubor</translation>
    </message>
    <message>
        <source>Open Account...</source>
        <translation>Otevřít účet…</translation>
    </message>
    <message>
        <source>Show Account Chooser</source>
        <translation>Zobrazit výběr účtů</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Uložit</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zavřít</translation>
    </message>
    <message>
        <source>Fimbo Help</source>
        <translation>Nápověda Fimbo</translation>
    </message>
    <message>
        <source>More Information...</source>
        <translation>Další informace…</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Hotovo</translation>
    </message>
    <message>
        <source>Your accounts are kept on this computer, each in its own folder. Back them up from the account chooser.</source>
        <translation>Vaše účty jsou uloženy v tomto počítači, každý ve vlastní složce. Zálohovat je můžete z výběru účtů.</translation>
    </message>
    <message>
        <source>If you close the account now, the changes that could not be saved are lost.</source>
        <translation>Pokud účet nyní zavřete, neuložené změny budou ztraceny.</translation>
    </message>
    <message>
        <source>Close Anyway</source>
        <translation>Přesto zavřít</translation>
    </message>
    <message>
        <source>No Items</source>
        <translation>Žádné položky</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Hledat</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Název</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Hodnota</translation>
    </message>
    <message>
        <source>VAT Exclusive</source>
        <translation>Bez DPH</translation>
    </message>
    <message>
        <source>VAT Inclusive</source>
        <translation>S DPH</translation>
    </message>
    <message>
        <source>VAT %</source>
        <translation>DPH %</translation>
    </message>
    <message>
        <source>Not a number: the price keeps its earlier value.</source>
        <translation>Toto není číslo: cena zůstává beze změny.</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Žádný</translation>
    </message>
    <message>
        <source>No Bank Accounts Set Up</source>
        <translation>Nejsou nastaveny žádné bankovní účty</translation>
    </message>
    <message>
        <source>No Custom Fields Set Up</source>
        <translation>Nejsou nastavena žádná vlastní pole</translation>
    </message>
    <message>
        <source>Any Year</source>
        <translation>Libovolný rok</translation>
    </message>
    <message>
        <source>Income</source>
        <translation>Příjem</translation>
    </message>
    <message>
        <source>Expense</source>
        <translation>Výdaj</translation>
    </message>
    <message>
        <source>Choose the items to include:</source>
        <translation>Vyberte položky, které chcete zahrnout:</translation>
    </message>
    <message>
        <source>Foreign currency</source>
        <translation>Cizí měna</translation>
    </message>
    <message>
        <source>Currency</source>
        <translation>Měna</translation>
    </message>
    <message>
        <source>Exchange rate</source>
        <translation>Kurz</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Částka</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Pole</translation>
    </message>
    <message>
        <source>My Shipping Type</source>
        <translation>Můj způsob dopravy</translation>
    </message>
    <message>
        <source>Shipping type %@ is built-in.</source>
        <translation>Způsob dopravy %@ je vestavěný.</translation>
    </message>
    <message>
        <source>This shipping type cannot be removed.</source>
        <translation>Tento způsob dopravy nelze odstranit.</translation>
    </message>
    <message>
        <source>Do you really want to remove shipping type %@?</source>
        <translation>Opravdu chcete odstranit způsob dopravy %@?</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Odstranit</translation>
    </message>
    <message>
        <source>Unknown kind of item &quot;%@&quot;.</source>
        <translation>Neznámý druh položky „%@“.</translation>
    </message>
    <message>
        <source>The password cannot be set.</source>
        <translation>Heslo nelze nastavit.</translation>
    </message>
    <message>
        <source>The account cannot be read.</source>
        <translation>Účet nelze načíst.</translation>
    </message>
    <message>
        <source>&quot;%@&quot; is not a dictionary.</source>
        <translation>„%@“ není slovník.</translation>
    </message>
    <message>
        <source>&quot;%@&quot; is not a list.</source>
        <translation>„%@“ není seznam.</translation>
    </message>
    <message>
        <source>%@ is not a dictionary.</source>
        <translation>%@ není slovník.</translation>
    </message>
    <message>
        <source>The account is not complete.</source>
        <translation>Účet není úplný.</translation>
    </message>
    <message>
        <source>The file holds no account.</source>
        <translation>Soubor neobsahuje žádný účet.</translation>
    </message>
    <message>
        <source>The account cannot be created.</source>
        <translation>Účet nelze vytvořit.</translation>
    </message>
    <message>
        <source>A file of that name already exists.</source>
        <translation>Soubor s tímto názvem již existuje.</translation>
    </message>
    <message>
        <source>Cash Register</source>
        <translation>Pokladna</translation>
    </message>
    <message>
        <source>Invoices</source>
        <translation>Faktury</translation>
    </message>
    <message>
        <source>The document cannot be sent to EET.</source>
        <translation>Doklad nelze odeslat do EET.</translation>
    </message>
    <message>
        <source>Only income documents are registered in EET.</source>
        <translation>Do EET se evidují pouze příjmové doklady.</translation>
    </message>
    <message>
        <source>The document has no number.</source>
        <translation>Doklad nemá číslo.</translation>
    </message>
    <message>
        <source>The invoice cannot be sent to EET.</source>
        <translation>Fakturu nelze odeslat do EET.</translation>
    </message>
    <message>
        <source>Only invoices paid in cash are registered in EET.</source>
        <translation>Do EET se evidují pouze faktury placené v hotovosti.</translation>
    </message>
    <message>
        <source>The invoice has no number.</source>
        <translation>Faktura nemá číslo.</translation>
    </message>
    <message>
        <source>An order cannot be imported.</source>
        <translation>Objednávku nelze importovat.</translation>
    </message>
    <message>
        <source>Order %@ cannot be imported.</source>
        <translation>Objednávku %@ nelze importovat.</translation>
    </message>
    <message>
        <source>The element &quot;%@&quot; is missing.</source>
        <translation>Chybí prvek „%@“.</translation>
    </message>
    <message>
        <source>&quot;%@&quot; is not a number: %@</source>
        <translation>„%@“ není číslo: %@</translation>
    </message>
    <message>
        <source>The order is empty.</source>
        <translation>Objednávka je prázdná.</translation>
    </message>
    <message>
        <source>&quot;%@&quot; is not a date: %@</source>
        <translation>„%@“ není datum: %@</translation>
    </message>
    <message>
        <source>The order has no items.</source>
        <translation>Objednávka nemá žádné položky.</translation>
    </message>
    <message>
        <source>The folder %@ does not exist.</source>
        <translation>Složka %@ neexistuje.</translation>
    </message>
    <message>
        <source>The file %@ cannot be read.</source>
        <translation>Soubor %@ nelze přečíst.</translation>
    </message>
    <message>
        <source>The file %@ is not an account store.</source>
        <translation>Soubor %@ není úložištěm účtu.</translation>
    </message>
    <message>
        <source>The account file %@ is damaged (truncated).</source>
        <translation>Soubor účtu %@ je poškozený (zkrácený).</translation>
    </message>
    <message>
        <source>The disk is full.</source>
        <translation>Disk je plný.</translation>
    </message>
    <message>
        <source>The account file or its folder cannot be written.</source>
        <translation>Do souboru účtu nebo do jeho složky nelze zapisovat.</translation>
    </message>
    <message>
        <source>The account file %@ is damaged.</source>
        <translation>Soubor účtu %@ je poškozený.</translation>
    </message>
    <message>
        <source>The account file is in use by another program.</source>
        <translation>Soubor účtu používá jiný program.</translation>
    </message>
    <message>
        <source>The account was saved by a newer version of the program.</source>
        <translation>Účet byl uložen novější verzí programu.</translation>
    </message>
    <message>
        <source>The account could not be updated for this version.</source>
        <translation>Účet se nepodařilo převést pro tuto verzi.</translation>
    </message>
    <message>
        <source>Questions or problems? Write to us and include the information below.</source>
        <translation>Máte dotaz nebo problém? Napište nám a přiložte níže uvedené informace.</translation>
    </message>
    <message>
        <source>Add an item using</source>
        <translation>Přidejte položku pomocí</translation>
    </message>
    <message>
        <source>Add items</source>
        <translation>Přidejte položky</translation>
    </message>
    <message>
        <source>Enter a number that no other item has.</source>
        <translation>Zadejte číslo, které nemá žádná jiná položka.</translation>
    </message>
    <message>
        <source>Bank Statements</source>
        <translation>Bankovní výpisy</translation>
    </message>
    <message>
        <source>Contacts</source>
        <translation>Kontakty</translation>
    </message>
    <message>
        <source>Do you really want to delete %@?</source>
        <translation>Opravdu chcete smazat %@?</translation>
    </message>
    <message>
        <source>Enter the number of the item:</source>
        <translation>Zadejte číslo položky:</translation>
    </message>
    <message>
        <source>Fimbo cannot open this file.</source>
        <translation>Fimbo nemůže otevřít tento soubor.</translation>
    </message>
    <message>
        <source>Fimbo items (*.fbq)</source>
        <translation>Položky Fimbo (*.fbq)</translation>
    </message>
    <message>
        <source>Investments</source>
        <translation>Investice</translation>
    </message>
    <message>
        <source>Investments cannot be created in this version yet.</source>
        <translation>Investice v této verzi zatím nelze vytvářet.</translation>
    </message>
    <message>
        <source>Invoice Book</source>
        <translation>Kniha faktur</translation>
    </message>
    <message>
        <source>Job Offers</source>
        <translation>Nabídky</translation>
    </message>
    <message>
        <source>Journey Log</source>
        <translation>Kniha jízd</translation>
    </message>
    <message>
        <source>New Item</source>
        <translation>Nová položka</translation>
    </message>
    <message>
        <source>Print Editor</source>
        <translation>Editor tisku</translation>
    </message>
    <message>
        <source>Print...</source>
        <translation>Tisk...</translation>
    </message>
    <message>
        <source>Printing</source>
        <translation>Tisk</translation>
    </message>
    <message>
        <source>Received Invoices</source>
        <translation>Přijaté faktury</translation>
    </message>
    <message>
        <source>Sent Invoices</source>
        <translation>Vydané faktury</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>Sklad</translation>
    </message>
    <message>
        <source>This module is not available in this version yet.</source>
        <translation>Tento modul v této verzi zatím není k dispozici.</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Celkem</translation>
    </message>
    <message>
        <source>VAT Excl</source>
        <translation>Bez DPH</translation>
    </message>
    <message>
        <source>VAT Incl</source>
        <translation>S DPH</translation>
    </message>
    <message>
        <source>the + button under the item list</source>
        <translation>tlačítka + pod seznamem položek</translation>
    </message>
    <message>
        <source>through other modules.</source>
        <translation>pomocí ostatních modulů.</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Úpravy</translation>
    </message>
    <message>
        <source>Find...</source>
        <translation>Najít…</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Akce</translation>
    </message>
    <message>
        <source>New Item...</source>
        <translation>Nová položka…</translation>
    </message>
    <message>
        <source>Duplicate...</source>
        <translation>Duplikovat…</translation>
    </message>
    <message>
        <source>Change Number...</source>
        <translation>Změnit číslo…</translation>
    </message>
    <message>
        <source>Export Item...</source>
        <translation>Exportovat položku…</translation>
    </message>
    <message>
        <source>Import Item...</source>
        <translation>Importovat položku…</translation>
    </message>
    <message>
        <source>Remove...</source>
        <translation>Odstranit…</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Bez názvu</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Nápověda</translation>
    </message>
    <message>
        <source>Contact Support...</source>
        <translation>Kontaktovat podporu…</translation>
    </message>
    <message>
        <source>Dropbox synchronization is not available in this version yet.</source>
        <translation>Synchronizace přes Dropbox v této verzi zatím není k dispozici.</translation>
    </message>
    <message>
        <source>Your accounts stay on this computer. A later version of Fimbo will synchronize them over Dropbox.</source>
        <translation>Vaše účty zůstávají v tomto počítači. Synchronizaci přes Dropbox přinese některá z příštích verzí Fimbo.</translation>
    </message>
    <message>
        <source>The account name contains characters that would not be shown as typed.</source>
        <translation>Název účtu obsahuje znaky, které by se nezobrazily tak, jak byly napsány.</translation>
    </message>
    <message>
        <source>The account name can contain only letters, digits, spaces, “-”, “.” and “_”.</source>
        <translation>Název účtu smí obsahovat jen písmena, číslice, mezery, „-“, „.“ a „_“.</translation>
    </message>
    <message>
        <source>The account cannot be checked.</source>
        <translation>Účet nelze zkontrolovat.</translation>
    </message>
    <message>
        <source>The folder of the backup does not exist.</source>
        <translation>Složka zálohy neexistuje.</translation>
    </message>
    <message>
        <source>The backup cannot be placed in the folder of accounts.</source>
        <translation>Zálohu nelze uložit do složky účtů.</translation>
    </message>
    <message>
        <source>“%@” already exists and is not a backup of this account. Choose another name.</source>
        <translation>„%@“ již existuje a není zálohou tohoto účtu. Zvolte jiný název.</translation>
    </message>
    <message>
        <source>The account cannot be opened: %@</source>
        <translation>Účet nelze otevřít: %@</translation>
    </message>
    <message>
        <source>“%@” is not an account: %@</source>
        <translation>„%@“ není účet: %@</translation>
    </message>
    <message>
        <source>The value %@ is not one of %@.</source>
        <translation>Hodnota %@ není jednou z %@.</translation>
    </message>
    <message>
        <source>Text:</source>
        <translation>Text:</translation>
    </message>
    <message>
        <source>Straight-line</source>
        <translation>Rovnoměrné</translation>
    </message>
    <message>
        <source>Accelerated</source>
        <translation>Zrychlené</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Typ:</translation>
    </message>
    <message>
        <source>Number of years:</source>
        <translation>Počet let:</translation>
    </message>
    <message>
        <source>Date:</source>
        <translation>Datum:</translation>
    </message>
    <message>
        <source>Add to Investments</source>
        <translation>Přidat do investic</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>Položka</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Cena</translation>
    </message>
    <message>
        <source>Do you really want to add these items to investments?</source>
        <translation>Opravdu chcete přidat tyto položky do investic?</translation>
    </message>
    <message>
        <source>These items will be marked as investment. This action cannot be undone.</source>
        <translation>Tyto položky budou označeny jako investice. Tuto akci nelze vrátit zpět.</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Přidat</translation>
    </message>
    <message>
        <source>You need to select more items in order to add them as an investment.</source>
        <translation>Aby bylo možné položky přidat jako investici, musíte jich vybrat více.</translation>
    </message>
    <message>
        <source>The VAT exclusive value doesn't reach the minimum.</source>
        <translation>Hodnota bez DPH nedosahuje minima.</translation>
    </message>
    <message>
        <source>The value doesn't reach the minimum.</source>
        <translation>Hodnota nedosahuje minima.</translation>
    </message>
    <message>
        <source>You need to specify some text for this investment.</source>
        <translation>Musíte zadat text této investice.</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Číslo</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>In Stock</source>
        <translation>Skladem</translation>
    </message>
    <message>
        <source>Can't add storage items from this invoice item since each is under different VAT rate.</source>
        <translation>Z této položky faktury nelze přidat skladové položky, protože každá má jinou sazbu DPH.</translation>
    </message>
    <message>
        <source>In order to add invoice items to an existing storage item, both need to be udner the same VAT rate.</source>
        <translation>Aby bylo možné přidat položky faktury k existující skladové položce, musí mít obě stejnou sazbu DPH.</translation>
    </message>
    <message>
        <source>Changing price from %@ to %@ due to averaging.</source>
        <translation>Změna ceny z %@ na %@ kvůli průměrování.</translation>
    </message>
    <message>
        <source>How many items would you like to add?</source>
        <translation>Kolik kusů chcete přidat?</translation>
    </message>
    <message>
        <source>This number of items will be subtracted from storage.</source>
        <translation>Tento počet kusů bude odečten ze skladu.</translation>
    </message>
    <message>
        <source>Moving %@ items to %@.</source>
        <translation>Přesun %@ ks do %@.</translation>
    </message>
    <message>
        <source>There aren't that many items of %@!</source>
        <translation>Položky %@ není tolik!</translation>
    </message>
    <message>
        <source>This item will not be added.</source>
        <translation>Tato položka nebude přidána.</translation>
    </message>
    <message>
        <source>The item cannot be exported.</source>
        <translation>Položku nelze exportovat.</translation>
    </message>
    <message>
        <source>The file does not hold an item.</source>
        <translation>Soubor neobsahuje položku.</translation>
    </message>
    <message>
        <source>The number is empty.</source>
        <translation>Číslo je prázdné.</translation>
    </message>
    <message>
        <source>The account is not open.</source>
        <translation>Účet není otevřen.</translation>
    </message>
    <message>
        <source>You are about to discard all changes you've made to this investment.</source>
        <translation>Chystáte se zahodit všechny změny, které jste v této investici provedli.</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Zahodit</translation>
    </message>
    <message>
        <source>Percentage</source>
        <translation>Procento</translation>
    </message>
    <message>
        <source>Discount:</source>
        <translation>Sleva:</translation>
    </message>
    <message>
        <source>Percentage:</source>
        <translation>Procento:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Částka:</translation>
    </message>
    <message>
        <source>The amount is with or without VAT, as the line's unit price is.</source>
        <translation>Částka je s DPH nebo bez DPH stejně jako jednotková cena položky.</translation>
    </message>
    <message>
        <source>Number:</source>
        <translation>Číslo:</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>Hodnota:</translation>
    </message>
    <message>
        <source>Due date:</source>
        <translation>Splatnost:</translation>
    </message>
    <message>
        <source>Paid:</source>
        <translation>Uhrazeno:</translation>
    </message>
    <message>
        <source>Advance bills total:</source>
        <translation>Zálohové listy celkem:</translation>
    </message>
    <message>
        <source>Invoice total:</source>
        <translation>Faktura celkem:</translation>
    </message>
    <message>
        <source>Paid</source>
        <translation>Uhrazeno</translation>
    </message>
    <message>
        <source>The combined value of advance bills is larger than the value of the invoice.</source>
        <translation>Součet zálohových listů je vyšší než hodnota faktury.</translation>
    </message>
    <message>
        <source>Please review amounts of the advance bills.</source>
        <translation>Zkontrolujte prosím částky zálohových listů.</translation>
    </message>
    <message>
        <source>Do you really want to remove advance bill %@?</source>
        <translation>Opravdu chcete odstranit zálohový list %@?</translation>
    </message>
    <message>
        <source>Cancellation date:</source>
        <translation>Datum dobropisu:</translation>
    </message>
    <message>
        <source>Cancelled amount:</source>
        <translation>Dobropisovaná částka:</translation>
    </message>
    <message>
        <source>Cancelled VAT:</source>
        <translation>Dobropisované DPH:</translation>
    </message>
    <message>
        <source>Add Item</source>
        <translation>Přidat položku</translation>
    </message>
    <message>
        <source>Add to Investments...</source>
        <translation>Přidat do investic...</translation>
    </message>
    <message>
        <source>Cannot duplicate this item because there isn't enough items left in storage.</source>
        <translation>Položku nelze duplikovat, protože na skladě jich nezbývá dost.</translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation>Vybrat...</translation>
    </message>
    <message>
        <source>Constant Symbol:</source>
        <translation>Konstantní symbol:</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Kontakt</translation>
    </message>
    <message>
        <source>Contact:</source>
        <translation>Kontakt:</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Počet</translation>
    </message>
    <message>
        <source>Discount</source>
        <translation>Sleva</translation>
    </message>
    <message>
        <source>Do you really want to remove invoice item '%@'?</source>
        <translation>Opravdu chcete odstranit položku faktury „%@“?</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplikovat</translation>
    </message>
    <message>
        <source>Duplicate Item</source>
        <translation>Duplikovat položku</translation>
    </message>
    <message>
        <source>Edit Price</source>
        <translation>Upravit cenu</translation>
    </message>
    <message>
        <source>From Storage...</source>
        <translation>Ze skladu...</translation>
    </message>
    <message>
        <source>Import Orders</source>
        <translation>Import objednávek</translation>
    </message>
    <message>
        <source>Import Orders from E-shop...</source>
        <translation>Importovat objednávky z e-shopu...</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>Položky</translation>
    </message>
    <message>
        <source>No Contact</source>
        <translation>Bez kontaktu</translation>
    </message>
    <message>
        <source>No Subtype</source>
        <translation>Bez podtypu</translation>
    </message>
    <message>
        <source>Price...</source>
        <translation>Cena...</translation>
    </message>
    <message>
        <source>Remove Item</source>
        <translation>Odstranit položku</translation>
    </message>
    <message>
        <source>Subtype:</source>
        <translation>Podtyp:</translation>
    </message>
    <message>
        <source>The file declares a document type, which is not accepted.</source>
        <translation>Soubor deklaruje typ dokumentu, což není přípustné.</translation>
    </message>
    <message>
        <source>The file is nested too deeply.</source>
        <translation>Soubor je příliš hluboce vnořený.</translation>
    </message>
    <message>
        <source>The file is not an export of orders.</source>
        <translation>Soubor není exportem objednávek.</translation>
    </message>
    <message>
        <source>The file is not valid XML (line %i): %@</source>
        <translation>Soubor není platné XML (řádek %i): %@</translation>
    </message>
    <message>
        <source>The order %@ cannot be imported.</source>
        <translation>Objednávku %@ nelze importovat.</translation>
    </message>
    <message>
        <source>The orders cannot be imported.</source>
        <translation>Objednávky nelze importovat.</translation>
    </message>
    <message>
        <source>The value is not valid.</source>
        <translation>Hodnota není platná.</translation>
    </message>
    <message>
        <source>This item is tied to a storage item.</source>
        <translation>Tato položka je svázána se skladovou položkou.</translation>
    </message>
    <message>
        <source>To Storage...</source>
        <translation>Na sklad...</translation>
    </message>
    <message>
        <source>Total without VAT:</source>
        <translation>Celkem bez DPH:</translation>
    </message>
    <message>
        <source>Total:</source>
        <translation>Celkem:</translation>
    </message>
    <message>
        <source>Unit Price</source>
        <translation>Jednotková cena</translation>
    </message>
    <message>
        <source>VAT:</source>
        <translation>DPH:</translation>
    </message>
    <message>
        <source>XML files (*.xml)</source>
        <translation>Soubory XML (*.xml)</translation>
    </message>
    <message>
        <source>without a number</source>
        <translation>bez čísla</translation>
    </message>
    <message>
        <source>Advance Bills...</source>
        <translation>Zálohy...</translation>
    </message>
    <message>
        <source>Bank Transfer</source>
        <translation>Převodem</translation>
    </message>
    <message>
        <source>Cancellation...</source>
        <translation>Storno...</translation>
    </message>
    <message>
        <source>Cash</source>
        <translation>Hotově</translation>
    </message>
    <message>
        <source>Date of Taxable Supply:</source>
        <translation>DUZP:</translation>
    </message>
    <message>
        <source>Document Number:</source>
        <translation>Číslo dokladu:</translation>
    </message>
    <message>
        <source>Due Date:</source>
        <translation>Datum splatnosti:</translation>
    </message>
    <message>
        <source>Issue Date:</source>
        <translation>Datum vystavení:</translation>
    </message>
    <message>
        <source>Payment Type:</source>
        <translation>Způsob úhrady:</translation>
    </message>
    <message>
        <source>Received Date:</source>
        <translation>Datum přijetí:</translation>
    </message>
    <message>
        <source>Variable Symbol:</source>
        <translation>Variabilní symbol:</translation>
    </message>
    <message>
        <source>Bank Account:</source>
        <translation>Bankovní účet:</translation>
    </message>
    <message>
        <source>A document type needs an abbreviation.</source>
        <translation>Typ dokladu potřebuje zkratku.</translation>
    </message>
    <message>
        <source>A field needs a name.</source>
        <translation>Pole potřebuje název.</translation>
    </message>
    <message>
        <source>A subtype needs a name.</source>
        <translation>Podtyp potřebuje název.</translation>
    </message>
    <message>
        <source>Abbreviation</source>
        <translation>Zkratka</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Adresa:</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Pokročilé</translation>
    </message>
    <message>
        <source>Amounts</source>
        <translation>Částky</translation>
    </message>
    <message>
        <source>Automatization</source>
        <translation>Automatizace</translation>
    </message>
    <message>
        <source>Average the purchase price when items are added to storage</source>
        <translation>Při přidávání položek na sklad průměrovat nákupní cenu</translation>
    </message>
    <message>
        <source>Cannot remove the default subtype.</source>
        <translation>Výchozí podtyp nelze odstranit.</translation>
    </message>
    <message>
        <source>Change Password...</source>
        <translation>Změnit heslo…</translation>
    </message>
    <message>
        <source>Choose an Image</source>
        <translation>Vyberte obrázek</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Odstranit</translation>
    </message>
    <message>
        <source>Company</source>
        <translation>Firma</translation>
    </message>
    <message>
        <source>Company logo:</source>
        <translation>Logo firmy:</translation>
    </message>
    <message>
        <source>Custom Fields</source>
        <translation>Vlastní pole</translation>
    </message>
    <message>
        <source>Date of taxable supply after:</source>
        <translation>Datum zdanitelného plnění po:</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Výchozí</translation>
    </message>
    <message>
        <source>Default VAT rate:</source>
        <translation>Výchozí sazba DPH:</translation>
    </message>
    <message>
        <source>Default Value</source>
        <translation>Výchozí hodnota</translation>
    </message>
    <message>
        <source>Document Types</source>
        <translation>Typy dokladů</translation>
    </message>
    <message>
        <source>Due date after:</source>
        <translation>Splatnost po:</translation>
    </message>
    <message>
        <source>Enter the three-letter code of the currency, such as CZK.</source>
        <translation>Zadejte třípísmenný kód měny, například CZK.</translation>
    </message>
    <message>
        <source>Enter your current password:</source>
        <translation>Zadejte své současné heslo:</translation>
    </message>
    <message>
        <source>Enter your new password, or leave empty to remove password:</source>
        <translation>Zadejte nové heslo, nebo pole nechte prázdné a heslo se odstraní:</translation>
    </message>
    <message>
        <source>Every type has a default subtype: make another subtype the default instead.</source>
        <translation>Každý typ má výchozí podtyp: místo toho nastavte jako výchozí jiný podtyp.</translation>
    </message>
    <message>
        <source>Expenses</source>
        <translation>Výdaje</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Obecné</translation>
    </message>
    <message>
        <source>Home currency:</source>
        <translation>Domácí měna:</translation>
    </message>
    <message>
        <source>Hundredths</source>
        <translation>Haléře (setiny)</translation>
    </message>
    <message>
        <source>Images on Documents</source>
        <translation>Obrázky na dokladech</translation>
    </message>
    <message>
        <source>My Field</source>
        <translation>Moje pole</translation>
    </message>
    <message>
        <source>My Subtype</source>
        <translation>Můj podtyp</translation>
    </message>
    <message>
        <source>New Document Type</source>
        <translation>Nový typ dokladu</translation>
    </message>
    <message>
        <source>New Invoices</source>
        <translation>Nové faktury</translation>
    </message>
    <message>
        <source>New Rate</source>
        <translation>Nová sazba</translation>
    </message>
    <message>
        <source>No Image</source>
        <translation>Bez obrázku</translation>
    </message>
    <message>
        <source>On This Computer</source>
        <translation>Na tomto počítači</translation>
    </message>
    <message>
        <source>Open an account to change its preferences.</source>
        <translation>Nastavení účtu lze měnit, když je účet otevřený.</translation>
    </message>
    <message>
        <source>PNG, JPEG or another image file of at most %@ MB.</source>
        <translation>PNG, JPEG nebo jiný obrázek o velikosti nejvýše %@ MB.</translation>
    </message>
    <message>
        <source>Please try again.</source>
        <translation>Zkuste to prosím znovu.</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Sazba</translation>
    </message>
    <message>
        <source>Repeat password for confirmation:</source>
        <translation>Pro potvrzení heslo zopakujte:</translation>
    </message>
    <message>
        <source>Round the amount to pay to:</source>
        <translation>Částku k úhradě zaokrouhlit na:</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Zabezpečení</translation>
    </message>
    <message>
        <source>Set Password...</source>
        <translation>Nastavit heslo…</translation>
    </message>
    <message>
        <source>Shipping:</source>
        <translation>Doprava:</translation>
    </message>
    <message>
        <source>Signature:</source>
        <translation>Podpis:</translation>
    </message>
    <message>
        <source>Subtype</source>
        <translation>Podtyp</translation>
    </message>
    <message>
        <source>Subtypes</source>
        <translation>Podtypy</translation>
    </message>
    <message>
        <source>Tax Deductible</source>
        <translation>Daňově uznatelný</translation>
    </message>
    <message>
        <source>Tax Table</source>
        <translation>Daňová tabulka</translation>
    </message>
    <message>
        <source>The abbreviation “%@” is taken.</source>
        <translation>Zkratka „%@“ je již použita.</translation>
    </message>
    <message>
        <source>The company pays VAT</source>
        <translation>Firma je plátcem DPH</translation>
    </message>
    <message>
        <source>The confirmation password did not match the previous password.</source>
        <translation>Potvrzující heslo se neshoduje s předchozím heslem.</translation>
    </message>
    <message>
        <source>The image file is larger than %@ MB.</source>
        <translation>Soubor obrázku je větší než %@ MB.</translation>
    </message>
    <message>
        <source>The password has been successfully changed.</source>
        <translation>Heslo bylo úspěšně změněno.</translation>
    </message>
    <message>
        <source>The program files documents under “%@”: it cannot be removed.</source>
        <translation>Program pod „%@“ zakládá doklady: tento typ nelze odstranit.</translation>
    </message>
    <message>
        <source>The program files documents under “%@”: its abbreviation stays.</source>
        <translation>Program pod „%@“ zakládá doklady: zkratka zůstává.</translation>
    </message>
    <message>
        <source>The rate %@ %% is already in the table for some of these days (“%@”).</source>
        <translation>Sazba %@ %% už pro některé z těchto dnů v tabulce je („%@“).</translation>
    </message>
    <message>
        <source>The rate cannot end before it begins.</source>
        <translation>Sazba nemůže skončit dříve, než začne.</translation>
    </message>
    <message>
        <source>The rate must be a number from 0 to 100.</source>
        <translation>Sazba musí být číslo od 0 do 100.</translation>
    </message>
    <message>
        <source>The type already has a subtype named “%@”.</source>
        <translation>Typ už má podtyp s názvem „%@“.</translation>
    </message>
    <message>
        <source>This account will no longer require a password.</source>
        <translation>Tento účet již nebude vyžadovat heslo.</translation>
    </message>
    <message>
        <source>This is not a valid image file.</source>
        <translation>Toto není platný soubor obrázku.</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Unlock the account to change its preferences.</source>
        <translation>Nastavení účtu lze měnit, až bude účet odemčený.</translation>
    </message>
    <message>
        <source>Use YYYY or YY for the year, MM for the month, N for each digit of the document number and digits, at most 10 in all.</source>
        <translation>Použijte YYYY nebo YY pro rok, MM pro měsíc, N pro každou číslici čísla dokladu a číslice, celkem nejvýše 10.</translation>
    </message>
    <message>
        <source>VAT</source>
        <translation>DPH</translation>
    </message>
    <message>
        <source>Valid From</source>
        <translation>Platí od</translation>
    </message>
    <message>
        <source>Valid Until</source>
        <translation>Platí do</translation>
    </message>
    <message>
        <source>Variable symbol format:</source>
        <translation>Formát variabilního symbolu:</translation>
    </message>
    <message>
        <source>Whole crowns for CZK, hundredths otherwise</source>
        <translation>Celé koruny u CZK, jinak setiny</translation>
    </message>
    <message>
        <source>Whole units</source>
        <translation>Celé jednotky</translation>
    </message>
    <message>
        <source>YYYY or YY: year, MM: month, N: a digit of the document number</source>
        <translation>YYYY nebo YY: rok, MM: měsíc, N: číslice čísla dokladu</translation>
    </message>
    <message>
        <source>Your password was not changed.</source>
        <translation>Vaše heslo nebylo změněno.</translation>
    </message>
    <message>
        <source>days</source>
        <translation>dní</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Nastavení…</translation>
    </message>
    <message>
        <source>Create Invoice...</source>
        <translation>Vytvořit fakturu...</translation>
    </message>
    <message>
        <source>Show Invoice...</source>
        <translation>Zobrazit fakturu...</translation>
    </message>
    <message>
        <source>Preliminary Price:</source>
        <translation>Předběžná cena:</translation>
    </message>
    <message>
        <source>Invoice:</source>
        <translation>Faktura:</translation>
    </message>
    <message>
        <source>The calendar folder cannot be made.</source>
        <translation>Složku kalendářů nelze vytvořit.</translation>
    </message>
    <message>
        <source>The calendar cannot be used.</source>
        <translation>Kalendář nelze použít.</translation>
    </message>
    <message>
        <source>The file is a link.</source>
        <translation>Soubor je odkaz.</translation>
    </message>
    <message>
        <source>The file is not an iCalendar file.</source>
        <translation>Soubor není ve formátu iCalendar.</translation>
    </message>
    <message>
        <source>The file is damaged.</source>
        <translation>Soubor je poškozený.</translation>
    </message>
    <message>
        <source>The event cannot be saved.</source>
        <translation>Událost nelze uložit.</translation>
    </message>
    <message>
        <source>The invoice has no due date.</source>
        <translation>Faktura nemá datum splatnosti.</translation>
    </message>
    <message>
        <source>The calendar is read-only.</source>
        <translation>Kalendář je jen pro čtení.</translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>Název:</translation>
    </message>
    <message>
        <source>Alarm:</source>
        <translation>Upozornění:</translation>
    </message>
    <message>
        <source>Account:</source>
        <translation>Účet:</translation>
    </message>
    <message>
        <source>Calendar:</source>
        <translation>Kalendář:</translation>
    </message>
    <message>
        <source>Alarm...</source>
        <translation>Upozornění...</translation>
    </message>
    <message>
        <source>Add the due date to a calendar</source>
        <translation>Přidat datum splatnosti do kalendáře</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>Přijaté</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Vydané</translation>
    </message>
    <message>
        <source>Unpaid</source>
        <translation>Neuhrazené</translation>
    </message>
    <message>
        <source>Due Date</source>
        <translation>Splatnost</translation>
    </message>
    <message>
        <source>Received or Sent</source>
        <translation>Přijatá nebo vydaná</translation>
    </message>
    <message>
        <source>Total: %@ • Total VAT Excl.: %@ • Total VAT: %@</source>
        <translation>Celkem: %@ • Celkem bez DPH: %@ • Celkem DPH: %@</translation>
    </message>
    <message>
        <source>Total: %@</source>
        <translation>Celkem: %@</translation>
    </message>
    <message>
        <source>A part of the template cannot be read.</source>
        <translation>Část šablony nelze načíst.</translation>
    </message>
    <message>
        <source>Account Name</source>
        <translation>Název účtu</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresa</translation>
    </message>
    <message>
        <source>Advance Bill</source>
        <translation>Zálohová faktura</translation>
    </message>
    <message>
        <source>Advance Bill %@</source>
        <translation>Zálohová faktura %@</translation>
    </message>
    <message>
        <source>Amount to Pay</source>
        <translation>K úhradě</translation>
    </message>
    <message>
        <source>BIC</source>
        <translation>BIC</translation>
    </message>
    <message>
        <source>Bank Account</source>
        <translation>Bankovní účet</translation>
    </message>
    <message>
        <source>Box</source>
        <translation>Rámeček</translation>
    </message>
    <message>
        <source>Cash Flow Overview</source>
        <translation>Přehled peněžních toků</translation>
    </message>
    <message>
        <source>Cash Receipt</source>
        <translation>Pokladní stvrzenka</translation>
    </message>
    <message>
        <source>Cash Register Document</source>
        <translation>Pokladní doklad</translation>
    </message>
    <message>
        <source>Classic</source>
        <translation>Klasický</translation>
    </message>
    <message>
        <source>Company Address</source>
        <translation>Adresa firmy</translation>
    </message>
    <message>
        <source>Company ID</source>
        <translation>IČ firmy</translation>
    </message>
    <message>
        <source>Company Name</source>
        <translation>Název firmy</translation>
    </message>
    <message>
        <source>Company VAT ID</source>
        <translation>DIČ firmy</translation>
    </message>
    <message>
        <source>Constant Symbol</source>
        <translation>Konstantní symbol</translation>
    </message>
    <message>
        <source>Contact Person</source>
        <translation>Kontaktní osoba</translation>
    </message>
    <message>
        <source>Current Date</source>
        <translation>Aktuální datum</translation>
    </message>
    <message>
        <source>Current Time</source>
        <translation>Aktuální čas</translation>
    </message>
    <message>
        <source>Custom Field</source>
        <translation>Vlastní pole</translation>
    </message>
    <message>
        <source>Customer Address</source>
        <translation>Adresa odběratele</translation>
    </message>
    <message>
        <source>Customer Company ID</source>
        <translation>IČ odběratele</translation>
    </message>
    <message>
        <source>Customer E-mail</source>
        <translation>E-mail odběratele</translation>
    </message>
    <message>
        <source>Customer Name</source>
        <translation>Název odběratele</translation>
    </message>
    <message>
        <source>Customer VAT ID</source>
        <translation>DIČ odběratele</translation>
    </message>
    <message>
        <source>Date of Issue</source>
        <translation>Datum vystavení</translation>
    </message>
    <message>
        <source>Date of Payment</source>
        <translation>Datum úhrady</translation>
    </message>
    <message>
        <source>Date of Taxable Supply</source>
        <translation>Datum uskutečnění zdanitelného plnění</translation>
    </message>
    <message>
        <source>Delivery Note</source>
        <translation>Dodací list</translation>
    </message>
    <message>
        <source>Delivery Note Number</source>
        <translation>Číslo dodacího listu</translation>
    </message>
    <message>
        <source>Document Field</source>
        <translation>Pole dokladu</translation>
    </message>
    <message>
        <source>Document Items</source>
        <translation>Položky dokladu</translation>
    </message>
    <message>
        <source>Document Number</source>
        <translation>Číslo dokladu</translation>
    </message>
    <message>
        <source>Document Title</source>
        <translation>Název dokladu</translation>
    </message>
    <message>
        <source>Exchange Rate</source>
        <translation>Kurz</translation>
    </message>
    <message>
        <source>Expense Cash Document %@</source>
        <translation>Výdajový pokladní doklad %@</translation>
    </message>
    <message>
        <source>Footer</source>
        <translation>Zápatí</translation>
    </message>
    <message>
        <source>Header</source>
        <translation>Záhlaví</translation>
    </message>
    <message>
        <source>IBAN</source>
        <translation>IBAN</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Obrázek</translation>
    </message>
    <message>
        <source>Income Cash Document %@</source>
        <translation>Příjmový pokladní doklad %@</translation>
    </message>
    <message>
        <source>Income and Expense Overview</source>
        <translation>Přehled příjmů a výdajů</translation>
    </message>
    <message>
        <source>Invoice</source>
        <translation>Faktura</translation>
    </message>
    <message>
        <source>Invoice %@</source>
        <translation>Faktura %@</translation>
    </message>
    <message>
        <source>Invoices Overview</source>
        <translation>Přehled faktur</translation>
    </message>
    <message>
        <source>Job Offer</source>
        <translation>Nabídka</translation>
    </message>
    <message>
        <source>Job Offer %@</source>
        <translation>Nabídka %@</translation>
    </message>
    <message>
        <source>Journey Log of %@</source>
        <translation>Kniha jízd vozidla %@</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Čára</translation>
    </message>
    <message>
        <source>Modern</source>
        <translation>Moderní</translation>
    </message>
    <message>
        <source>Number of Pages</source>
        <translation>Počet stránek</translation>
    </message>
    <message>
        <source>Page Number</source>
        <translation>Číslo stránky</translation>
    </message>
    <message>
        <source>Paid by Advance Bills</source>
        <translation>Uhrazeno zálohami</translation>
    </message>
    <message>
        <source>Payment Type</source>
        <translation>Způsob úhrady</translation>
    </message>
    <message>
        <source>QR Code</source>
        <translation>QR kód</translation>
    </message>
    <message>
        <source>Received Invoice %@</source>
        <translation>Přijatá faktura %@</translation>
    </message>
    <message>
        <source>Reference Number</source>
        <translation>Referenční číslo</translation>
    </message>
    <message>
        <source>Rounding</source>
        <translation>Zaokrouhlení</translation>
    </message>
    <message>
        <source>Shipping</source>
        <translation>Způsob dopravy</translation>
    </message>
    <message>
        <source>Simple</source>
        <translation>Jednoduchý</translation>
    </message>
    <message>
        <source>Storage Overview</source>
        <translation>Přehled skladu</translation>
    </message>
    <message>
        <source>Supplier Address</source>
        <translation>Adresa dodavatele</translation>
    </message>
    <message>
        <source>Supplier Company ID</source>
        <translation>IČ dodavatele</translation>
    </message>
    <message>
        <source>Supplier Name</source>
        <translation>Název dodavatele</translation>
    </message>
    <message>
        <source>Supplier VAT ID</source>
        <translation>DIČ dodavatele</translation>
    </message>
    <message>
        <source>The element is not a dictionary.</source>
        <translation>Prvek není slovník.</translation>
    </message>
    <message>
        <source>The value is not a template type.</source>
        <translation>Hodnota není typ šablony.</translation>
    </message>
    <message>
        <source>The value is not a text.</source>
        <translation>Hodnota není text.</translation>
    </message>
    <message>
        <source>This kind of element has no such value.</source>
        <translation>Tento druh prvku takovou hodnotu nemá.</translation>
    </message>
    <message>
        <source>Total VAT</source>
        <translation>Celkem DPH</translation>
    </message>
    <message>
        <source>Total with VAT</source>
        <translation>Celkem s DPH</translation>
    </message>
    <message>
        <source>Total without VAT</source>
        <translation>Celkem bez DPH</translation>
    </message>
    <message>
        <source>Unknown kind of element "%@".</source>
        <translation>Neznámý druh prvku „%@“.</translation>
    </message>
    <message>
        <source>VAT Overview</source>
        <translation>Přehled DPH</translation>
    </message>
    <message>
        <source>VAT Summary</source>
        <translation>Rekapitulace DPH</translation>
    </message>
    <message>
        <source>Variable Symbol</source>
        <translation>Variabilní symbol</translation>
    </message>
    <message>
        <source>Yearly Overview</source>
        <translation>Roční přehled</translation>
    </message>
    <message>
        <source>A cash movement goes between the cash register and a bank account. Add a bank account first.</source>
        <translation>Peněžní pohyb probíhá mezi pokladnou a bankovním účtem. Nejprve přidejte bankovní účet.</translation>
    </message>
    <message>
        <source>Add Cash Movement</source>
        <translation>Přidat peněžní pohyb</translation>
    </message>
    <message>
        <source>Cash Movements In:</source>
        <translation>Příchozí převody:</translation>
    </message>
    <message>
        <source>Cash Movements Out:</source>
        <translation>Odchozí převody:</translation>
    </message>
    <message>
        <source>Cash Movements</source>
        <translation>Peněžní pohyby</translation>
    </message>
    <message>
        <source>Choose the bank account the money goes to or comes from.</source>
        <translation>Vyberte bankovní účet, na který peníze jdou nebo ze kterého přicházejí.</translation>
    </message>
    <message>
        <source>Closing Balance:</source>
        <translation>Konečný stav:</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Směr</translation>
    </message>
    <message>
        <source>Direction:</source>
        <translation>Směr:</translation>
    </message>
    <message>
        <source>Do you really want to remove cash register document item '%@'?</source>
        <translation>Opravdu chcete odstranit položku pokladního dokladu „%@“?</translation>
    </message>
    <message>
        <source>Do you really want to remove the selected cash movement?</source>
        <translation>Opravdu chcete odstranit vybraný peněžní pohyb?</translation>
    </message>
    <message>
        <source>Document Type:</source>
        <translation>Typ dokladu:</translation>
    </message>
    <message>
        <source>Expense:</source>
        <translation>Výdaje:</translation>
    </message>
    <message>
        <source>From Bank to Cash Register</source>
        <translation>Z banky do pokladny</translation>
    </message>
    <message>
        <source>From Cash Register to Bank</source>
        <translation>Z pokladny do banky</translation>
    </message>
    <message>
        <source>Income:</source>
        <translation>Příjmy:</translation>
    </message>
    <message>
        <source>Investment</source>
        <translation>Investice</translation>
    </message>
    <message>
        <source>Opening Balance:</source>
        <translation>Počáteční stav:</translation>
    </message>
    <message>
        <source>Referent:</source>
        <translation>Partner:</translation>
    </message>
    <message>
        <source>Remove Cash Movement</source>
        <translation>Odstranit peněžní pohyb</translation>
    </message>
    <message>
        <source>Rounding:</source>
        <translation>Zaokrouhlení:</translation>
    </message>
    <message>
        <source>State in %i</source>
        <translation>Stav v roce %i</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Stav</translation>
    </message>
    <message>
        <source>The cash movement cannot be added.</source>
        <translation>Peněžní pohyb nelze přidat.</translation>
    </message>
    <message>
        <source>There are no bank accounts.</source>
        <translation>Nejsou zadány žádné bankovní účty.</translation>
    </message>
    <message>
        <source>VAT ID:</source>
        <translation>DIČ:</translation>
    </message>
    <message>
        <source>Without VAT</source>
        <translation>Bez DPH</translation>
    </message>
    <message>
        <source>You can only create investments from expenses.</source>
        <translation>Investice lze vytvářet pouze z výdajů.</translation>
    </message>
    <message>
        <source>Paper</source>
        <translation>Papír</translation>
    </message>
    <message>
        <source>Paper size:</source>
        <translation>Velikost papíru:</translation>
    </message>
    <message>
        <source>Czech</source>
        <translation>čeština</translation>
    </message>
    <message>
        <source>Slovak</source>
        <translation>slovenština</translation>
    </message>
    <message>
        <source>English</source>
        <translation>angličtina</translation>
    </message>
    <message>
        <source>German</source>
        <translation>němčina</translation>
    </message>
    <message>
        <source>Include prices</source>
        <translation>Včetně cen</translation>
    </message>
    <message>
        <source>Template:</source>
        <translation>Šablona:</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Jazyk:</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automaticky</translation>
    </message>
    <message>
        <source>QR Platba (Czech)</source>
        <translation>QR Platba (česká)</translation>
    </message>
    <message>
        <source>EPC (SEPA)</source>
        <translation>EPC (SEPA)</translation>
    </message>
    <message>
        <source>QR code:</source>
        <translation>QR kód:</translation>
    </message>
    <message>
        <source>Built-in</source>
        <translation>Vestavěné</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Vlastní</translation>
    </message>
    <message>
        <source>Automatic selects the format based on your location.</source>
        <translation>Automaticky zvolí formát podle vašeho umístění.</translation>
    </message>
    <message>
        <source>Months:</source>
        <translation>Měsíce:</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Tisk</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Sdílet</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Náhled</translation>
    </message>
    <message>
        <source>Save as PDF...</source>
        <translation>Uložit jako PDF...</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Open in Default Application</source>
        <translation>Otevřít ve výchozí aplikaci</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>Zkopírovat do schránky</translation>
    </message>
    <message>
        <source>PDF Documents (*.pdf)</source>
        <translation>Dokumenty PDF (*.pdf)</translation>
    </message>
    <message>
        <source>The document cannot be shared.</source>
        <translation>Dokument nelze sdílet.</translation>
    </message>
    <message>
        <source>No temporary folder can be made.</source>
        <translation>Nelze vytvořit dočasnou složku.</translation>
    </message>
    <message>
        <source>No e-mail program could be started.</source>
        <translation>Nepodařilo se spustit poštovní program.</translation>
    </message>
    <message>
        <source>No application could open the document.</source>
        <translation>Žádná aplikace nemohla dokument otevřít.</translation>
    </message>
    <message>
        <source>Include services and other items</source>
        <translation>Včetně služeb a ostatních položek</translation>
    </message>
    <message>
        <source>Only items in stock</source>
        <translation>Pouze položky skladem</translation>
    </message>
    <message>
        <source>Include purchase prices</source>
        <translation>Včetně nákupních cen</translation>
    </message>
    <message>
        <source>This document seems to be missing the following information. Do you want to proceed?</source>
        <translation>Zdá se, že v tomto dokladu chybí následující údaje. Chcete pokračovat?</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Pokračovat</translation>
    </message>
    <message>
        <source>This type of print is not supported.</source>
        <translation>Tento typ tisku není podporován.</translation>
    </message>
    <message>
        <source>User cancelled.</source>
        <translation>Zrušeno uživatelem.</translation>
    </message>
    <message>
        <source>The ProFact 3 data could not be imported.</source>
        <translation>Data z ProFactu 3 nelze importovat.</translation>
    </message>
    <message>
        <source>%@ lacks the column %@.</source>
        <translation>V tabulce %@ chybí sloupec %@.</translation>
    </message>
    <message>
        <source>%@: the column %@ has the dBase type %@, which does not fit it.</source>
        <translation>%@: sloupec %@ má typ dBase %@, který mu neodpovídá.</translation>
    </message>
    <message>
        <source>%@, record %@, column %@: %@</source>
        <translation>%@, záznam %@, sloupec %@: %@</translation>
    </message>
    <message>
        <source>the invoice has no date.</source>
        <translation>faktura nemá datum.</translation>
    </message>
    <message>
        <source>%@ is not a number of days.</source>
        <translation>%@ není počet dní.</translation>
    </message>
    <message>
        <source>the invoice in %@ has no exchange rate.</source>
        <translation>faktura v měně %@ nemá kurz.</translation>
    </message>
    <message>
        <source>%@ is not a VAT rate.</source>
        <translation>%@ není sazba DPH.</translation>
    </message>
    <message>
        <source>Fimbo needs you to extract the contents of this account using another software. Please extract the contents of this account and select the folder in the following dialog.</source>
        <translation>Fimbo potřebuje, abyste obsah tohoto účtu rozbalili jiným programem. Rozbalte prosím obsah účtu a v následujícím dialogu vyberte jeho složku.</translation>
    </message>
    <message>
        <source>The .cab archives can be extracted e.g. by The Unarchiver (free on the AppStore).</source>
        <translation>Archivy .cab lze rozbalit např. programem The Unarchiver (zdarma v AppStore).</translation>
    </message>
    <message>
        <source>Select Extracted Contents...</source>
        <translation>Vybrat rozbalený obsah…</translation>
    </message>
    <message>
        <source>Show The Unarchiver on the AppStore</source>
        <translation>Zobrazit The Unarchiver v AppStore</translation>
    </message>
    <message>
        <source>The folder holds no table %@.</source>
        <translation>Složka neobsahuje tabulku %@.</translation>
    </message>
    <message>
        <source>The folder holds the table %@ more than once: %@.</source>
        <translation>Složka obsahuje tabulku %@ vícekrát: %@.</translation>
    </message>
    <message>
        <source>Nothing was imported.</source>
        <translation>Nic nebylo importováno.</translation>
    </message>
    <message>
        <source>No account is open.</source>
        <translation>Není otevřen žádný účet.</translation>
    </message>
    <message>
        <source>The table cannot be read.</source>
        <translation>Tabulku nelze přečíst.</translation>
    </message>
    <message>
        <source>Failed to open file.</source>
        <translation>Soubor se nepodařilo otevřít.</translation>
    </message>
    <message>
        <source>%@: the file cannot be opened.</source>
        <translation>%@: soubor nelze otevřít.</translation>
    </message>
    <message>
        <source>%@ is too large (%@ MB); at most %@ MB can be read.</source>
        <translation>%@ je příliš velký (%@ MB); lze přečíst nejvýše %@ MB.</translation>
    </message>
    <message>
        <source>%@ is not a dBase table.</source>
        <translation>%@ není tabulka dBase.</translation>
    </message>
    <message>
        <source>%@ is truncated: its header announces %@ records, the file holds %@.</source>
        <translation>%@ je zkrácený: hlavička uvádí %@ záznamů, soubor jich obsahuje %@.</translation>
    </message>
    <message>
        <source>%@, record %@, column %@: the text holds a NUL character.</source>
        <translation>%@, záznam %@, sloupec %@: text obsahuje znak NUL.</translation>
    </message>
    <message>
        <source>%@ is in a code page that cannot be read (language driver 0x%@): record %@, column %@ holds letters outside ASCII.</source>
        <translation>%@ je v kódové stránce, kterou nelze přečíst (jazykový ovladač 0x%@): záznam %@, sloupec %@ obsahuje znaky mimo ASCII.</translation>
    </message>
    <message>
        <source>%@, record %@, column %@: the text is not in code page %@.</source>
        <translation>%@, záznam %@, sloupec %@: text není v kódové stránce %@.</translation>
    </message>
    <message>
        <source>%@, record %@, column %@: “%@” is not a number.</source>
        <translation>%@, záznam %@, sloupec %@: „%@“ není číslo.</translation>
    </message>
    <message>
        <source>%@, record %@, column %@: “%@” is not a date.</source>
        <translation>%@, záznam %@, sloupec %@: „%@“ není datum.</translation>
    </message>
    <message>
        <source>The printer was not found.</source>
        <translation>Tiskárna nebyla nalezena.</translation>
    </message>
    <message>
        <source>Could not connect to the printer.</source>
        <translation>K tiskárně se nepodařilo připojit.</translation>
    </message>
    <message>
        <source>The printer is still being connected.</source>
        <translation>Tiskárna se stále připojuje.</translation>
    </message>
    <message>
        <source>The printer did not answer.</source>
        <translation>Tiskárna neodpověděla.</translation>
    </message>
    <message>
        <source>Check that the printer is on and near, then try again.</source>
        <translation>Zkontrolujte, že je tiskárna zapnutá a nablízku, a zkuste to znovu.</translation>
    </message>
    <message>
        <source>The printer closed the connection.</source>
        <translation>Tiskárna ukončila spojení.</translation>
    </message>
    <message>
        <source>The printer refused the data.</source>
        <translation>Tiskárna odmítla data.</translation>
    </message>
    <message>
        <source>The device offers nothing to print to.</source>
        <translation>Zařízení nenabízí nic, na co by se dalo tisknout.</translation>
    </message>
    <message>
        <source>The printer refused the receipt.</source>
        <translation>Tiskárna odmítla účtenku.</translation>
    </message>
    <message>
        <source>The printer disconnected.</source>
        <translation>Tiskárna se odpojila.</translation>
    </message>
    <message>
        <source>The receipt may be incomplete. Print it again.</source>
        <translation>Účtenka možná není celá. Vytiskněte ji znovu.</translation>
    </message>
    <message>
        <source>The printer is still printing.</source>
        <translation>Tiskárna ještě tiskne.</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Možnosti</translation>
    </message>
    <message>
        <source>Printing...</source>
        <translation>Tisk…</translation>
    </message>
    <message>
        <source>Receipt Printers</source>
        <translation>Tiskárny účtenek</translation>
    </message>
    <message>
        <source>Turn the printer on. Printers nearby appear in the list.</source>
        <translation>Zapněte tiskárnu. Tiskárny v okolí se objeví v seznamu.</translation>
    </message>
    <message>
        <source>Print Receipt</source>
        <translation>Tisk účtenky</translation>
    </message>
    <message>
        <source> characters</source>
        <translation> znaků</translation>
    </message>
    <message>
        <source>Encoding:</source>
        <translation>Kódování:</translation>
    </message>
    <message>
        <source>Line width:</source>
        <translation>Šířka řádku:</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Importing…</source>
        <translation>Importuji…</translation>
    </message>
    <message>
        <source>Nothing was imported. If this keeps happening, please send the log file (%@) to our support.</source>
        <translation>Nic nebylo importováno. Pokud se to opakuje, pošlete prosím soubor protokolu (%@) naší podpoře.</translation>
    </message>
    <message>
        <source>Export for Palvoro</source>
        <translation>Export pro Palvoro</translation>
    </message>
    <message>
        <source>There are no unlocked accounts open.</source>
        <translation>Není otevřen žádný odemčený účet.</translation>
    </message>
    <message>
        <source>Unlock an account and try again.</source>
        <translation>Odemkněte účet a zkuste to znovu.</translation>
    </message>
    <message>
        <source>Time: %@
Note: %@
Price: %@</source>
        <translation>Čas: %@
Poznámka: %@
Cena: %@</translation>
    </message>
    <message>
        <source>Could not open account.</source>
        <translation>Účet nelze otevřít.</translation>
    </message>
    <message>
        <source>The account mustn't have a password set. Please remove password from this account and try again.</source>
        <translation>Účet nesmí mít nastavené heslo. Odstraňte prosím z tohoto účtu heslo a zkuste to znovu.</translation>
    </message>
    <message>
        <source>Only files on this computer can be imported.</source>
        <translation>Importovat lze jen soubory v tomto počítači.</translation>
    </message>
    <message>
        <source>“%@” cannot be read: %@</source>
        <translation>„%@“ nelze přečíst: %@</translation>
    </message>
    <message>
        <source>“%@” holds no account dictionary.</source>
        <translation>„%@“ neobsahuje slovník účtu.</translation>
    </message>
    <message>
        <source>The account must be saved by the latest version of Fimbo 1.x - 1.9.5 or later.</source>
        <translation>Účet musí být uložen nejnovější verzí Fimbo 1.x – 1.9.5 nebo novější.</translation>
    </message>
    <message>
        <source>The file has the format version %@; only version %i can be imported.</source>
        <translation>Soubor má verzi formátu %@; importovat lze jen verzi %i.</translation>
    </message>
    <message>
        <source>The file names no format version; only version %i can be imported.</source>
        <translation>Soubor neuvádí verzi formátu; importovat lze jen verzi %i.</translation>
    </message>
    <message>
        <source>This account was not saved by the latest 1.x version.</source>
        <translation>Tento účet nebyl uložen nejnovější verzí 1.x.</translation>
    </message>
    <message>
        <source>The account could not be imported.</source>
        <translation>Účet nelze importovat.</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportovat</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Rok</translation>
    </message>
    <message>
        <source>The invoices could not be exported.</source>
        <translation>Faktury nelze exportovat.</translation>
    </message>
    <message>
        <source>“%@” could not be written: %@</source>
        <translation>„%@“ nelze zapsat: %@</translation>
    </message>
    <message>
        <source>Export Invoices</source>
        <translation>Export faktur</translation>
    </message>
    <message>
        <source>Tick the sent invoices to export:</source>
        <translation>Zaškrtněte vydané faktury k exportu:</translation>
    </message>
    <message>
        <source>Check Selected</source>
        <translation>Zaškrtnout vybrané</translation>
    </message>
    <message>
        <source>Uncheck Selected</source>
        <translation>Odškrtnout vybrané</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Formát:</translation>
    </message>
    <message>
        <source>The account could not be exported.</source>
        <translation>Účet nelze exportovat.</translation>
    </message>
    <message>
        <source>Only files on this computer can be written.</source>
        <translation>Zapisovat lze jen soubory v tomto počítači.</translation>
    </message>
    <message>
        <source>Import Fimbo 1.x Account...</source>
        <translation>Importovat účet Fimbo 1.x...</translation>
    </message>
    <message>
        <source>Import ProFact 3 Backup...</source>
        <translation>Importovat zálohu ProFact 3...</translation>
    </message>
    <message>
        <source>Export Sent Invoices...</source>
        <translation>Exportovat vydané faktury...</translation>
    </message>
    <message>
        <source>Export for Palvoro...</source>
        <translation>Exportovat pro Palvoro...</translation>
    </message>
    <message>
        <source>The PDF file “%@” could not be saved.</source>
        <translation>Soubor PDF „%@“ nelze uložit.</translation>
    </message>
    <message>
        <source>There is nothing to print.</source>
        <translation>Není co tisknout.</translation>
    </message>
    <message>
        <source>You need to select a print template.</source>
        <translation>Musíte vybrat tiskovou šablonu.</translation>
    </message>
    <message>
        <source>Untitled Document</source>
        <translation>Dokument bez názvu</translation>
    </message>
    <message>
        <source>The document could not be printed.</source>
        <translation>Dokument nelze vytisknout.</translation>
    </message>
    <message>
        <source>Not all of the file could be written; the disk may be full.</source>
        <translation>Soubor nebylo možné zapsat celý; disk je možná plný.</translation>
    </message>
    <message>
        <source>The account number "%@" is not a valid Czech account number.</source>
        <translation>Číslo účtu „%@“ není platné české číslo účtu.</translation>
    </message>
    <message>
        <source>The bank code after "/" is missing.</source>
        <translation>Chybí kód banky za „/“.</translation>
    </message>
    <message>
        <source>The bank code has four digits.</source>
        <translation>Kód banky má čtyři číslice.</translation>
    </message>
    <message>
        <source>The prefix has at most six digits.</source>
        <translation>Předčíslí má nejvýše šest číslic.</translation>
    </message>
    <message>
        <source>The account number has at most ten digits.</source>
        <translation>Číslo účtu má nejvýše deset číslic.</translation>
    </message>
    <message>
        <source>The account number has at least two digits other than zero.</source>
        <translation>Číslo účtu má alespoň dvě nenulové číslice.</translation>
    </message>
    <message>
        <source>Its check digit does not match; please check for a typing error.</source>
        <translation>Kontrolní číslice nesouhlasí; zkontrolujte prosím překlep.</translation>
    </message>
    <message>
        <source>A SEPA payment QR code pays euros only, not %@.</source>
        <translation>Platební QR kód SEPA platí jen eura, ne %@.</translation>
    </message>
    <message>
        <source>A SEPA payment QR code needs the name of the beneficiary.</source>
        <translation>Platební QR kód SEPA potřebuje jméno příjemce.</translation>
    </message>
    <message>
        <source>The payment holds too much text for a SEPA payment QR code.</source>
        <translation>Platba obsahuje pro platební QR kód SEPA příliš mnoho textu.</translation>
    </message>
    <message>
        <source>The IBAN "%@" is not valid.</source>
        <translation>IBAN „%@“ není platný.</translation>
    </message>
    <message>
        <source>An IBAN starts with a country code and two check digits.</source>
        <translation>IBAN začíná kódem země a dvěma kontrolními číslicemi.</translation>
    </message>
    <message>
        <source>An IBAN holds only letters and digits.</source>
        <translation>IBAN obsahuje jen písmena a číslice.</translation>
    </message>
    <message>
        <source>An IBAN of this country has %i characters.</source>
        <translation>IBAN této země má %i znaků.</translation>
    </message>
    <message>
        <source>Its check digits do not match.</source>
        <translation>Jeho kontrolní číslice nesouhlasí.</translation>
    </message>
    <message>
        <source>The BIC "%@" is not valid.</source>
        <translation>BIC „%@“ není platný.</translation>
    </message>
    <message>
        <source>A BIC has 8 or 11 letters and digits, the first six letters.</source>
        <translation>BIC má 8 nebo 11 písmen a číslic, prvních šest jsou písmena.</translation>
    </message>
    <message>
        <source>The PAY by square code could not be made.</source>
        <translation>Kód PAY by square nelze vytvořit.</translation>
    </message>
    <message>
        <source>There is no payment.</source>
        <translation>Chybí platba.</translation>
    </message>
    <message>
        <source>The payment reference "%@" is not valid.</source>
        <translation>Platební reference „%@“ není platná.</translation>
    </message>
    <message>
        <source>It has at most %i characters.</source>
        <translation>Má nejvýše %i znaků.</translation>
    </message>
    <message>
        <source>The payment has no account.</source>
        <translation>Platba nemá účet.</translation>
    </message>
    <message>
        <source>The compression could not be set up.</source>
        <translation>Kompresi nelze připravit.</translation>
    </message>
    <message>
        <source>The compression failed.</source>
        <translation>Komprese selhala.</translation>
    </message>
    <message>
        <source>The payment holds too much text for a QR code.</source>
        <translation>Platba obsahuje pro QR kód příliš mnoho textu.</translation>
    </message>
    <message>
        <source>The amount to pay must be more than zero.</source>
        <translation>Částka k úhradě musí být větší než nula.</translation>
    </message>
    <message>
        <source>The amount %@ is more than a payment QR code can carry.</source>
        <translation>Částka %@ je větší, než může platební QR kód nést.</translation>
    </message>
    <message>
        <source>The largest amount is %@.</source>
        <translation>Největší částka je %@.</translation>
    </message>
    <message>
        <source>The amount %@ has more than two decimals.</source>
        <translation>Částka %@ má více než dvě desetinná místa.</translation>
    </message>
    <message>
        <source>The currency code "%@" is not valid.</source>
        <translation>Kód měny „%@“ není platný.</translation>
    </message>
    <message>
        <source>It has at most %i digits and nothing else.</source>
        <translation>Má nejvýše %i číslic a nic jiného.</translation>
    </message>
    <message>
        <source>The variable symbol "%@" is not valid.</source>
        <translation>Variabilní symbol „%@“ není platný.</translation>
    </message>
    <message>
        <source>The constant symbol "%@" is not valid.</source>
        <translation>Konstantní symbol „%@“ není platný.</translation>
    </message>
    <message>
        <source>The specific symbol "%@" is not valid.</source>
        <translation>Specifický symbol „%@“ není platný.</translation>
    </message>
    <message>
        <source>The QR code could not be made.</source>
        <translation>QR kód nelze vytvořit.</translation>
    </message>
    <message>
        <source>It is empty.</source>
        <translation>Je prázdný.</translation>
    </message>
    <message>
        <source>It has at most %i digits.</source>
        <translation>Má nejvýše %i číslic.</translation>
    </message>
    <message>
        <source>A document paid in cash carries no payment code.</source>
        <translation>Doklad placený v hotovosti nenese platební kód.</translation>
    </message>
    <message>
        <source>A document printed without prices carries no payment code.</source>
        <translation>Doklad tištěný bez cen nenese platební kód.</translation>
    </message>
    <message>
        <source>The document names no bank account to pay to.</source>
        <translation>Doklad neuvádí bankovní účet, na který platit.</translation>
    </message>
    <message>
        <source>Nothing is left to pay.</source>
        <translation>Nic nezbývá uhradit.</translation>
    </message>
    <message>
        <source>No printer is set up.</source>
        <translation>Není nastavena žádná tiskárna.</translation>
    </message>
    <message>
        <source>Add a printer in the system settings, or save the document as a PDF file.</source>
        <translation>Přidejte tiskárnu v nastavení systému, nebo dokument uložte jako soubor PDF.</translation>
    </message>
    <message>
        <source>Printing was cancelled.</source>
        <translation>Tisk byl zrušen.</translation>
    </message>
    <message>
        <source>Locale Specific</source>
        <translation>Hodnoty pro zemi</translation>
    </message>
    <message>
        <source>Company name:</source>
        <translation>Název firmy:</translation>
    </message>
    <message>
        <source>Company ID:</source>
        <translation>IČ:</translation>
    </message>
    <message>
        <source>Add to Existing Item</source>
        <translation>Přidat k existující položce</translation>
    </message>
    <message>
        <source>Selling Price:</source>
        <translation>Prodejní cena:</translation>
    </message>
    <message>
        <source>Make average purchase price</source>
        <translation>Průměrovat nákupní cenu</translation>
    </message>
</context>
</TS>
