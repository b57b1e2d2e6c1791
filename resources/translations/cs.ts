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
</context>
</TS>
