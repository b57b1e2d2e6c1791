<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ" sourcelanguage="en">
<context>
    <name>Localizable</name>
    <message>
        <source>Dropbox answered with HTTP %i.</source>
        <translation>Dropbox odpověděl kódem HTTP %i.</translation>
    </message>
    <message>
        <source>Dropbox asks to wait %i s before trying again.</source>
        <translation>Dropbox žádá počkat %i s před dalším pokusem.</translation>
    </message>
    <message>
        <source>Dropbox could not be reached: %@</source>
        <translation>Dropbox není dostupný: %@</translation>
    </message>
    <message>
        <source>Dropbox could not do it: %@</source>
        <translation>Dropbox požadavek nemohl provést: %@</translation>
    </message>
    <message>
        <source>Dropbox did not answer in time.</source>
        <translation>Dropbox neodpověděl včas.</translation>
    </message>
    <message>
        <source>Dropbox had an error (HTTP %i).</source>
        <translation>V Dropboxu nastala chyba (HTTP %i).</translation>
    </message>
    <message>
        <source>Dropbox refused the authorisation: %@</source>
        <translation>Dropbox odmítl autorizaci: %@</translation>
    </message>
    <message>
        <source>Dropbox refused the request: %@</source>
        <translation>Dropbox odmítl požadavek: %@</translation>
    </message>
    <message>
        <source>Dropbox sent an answer that could not be read (%@).</source>
        <translation>Dropbox poslal odpověď, kterou nelze přečíst (%@).</translation>
    </message>
    <message>
        <source>Fimbo is not authorised to use Dropbox.</source>
        <translation>Fimbo nemá autorizaci k použití Dropboxu.</translation>
    </message>
    <message>
        <source>The Dropbox address %@ is refused: only https is used outside this computer.</source>
        <translation>Adresa Dropboxu %@ je odmítnuta: mimo tento počítač se používá jen https.</translation>
    </message>
    <message>
        <source>The download of %@ did not arrive whole.</source>
        <translation>Stahování %@ nedorazilo celé.</translation>
    </message>
    <message>
        <source>The file %@ could not be written.</source>
        <translation>Soubor %@ nelze zapsat.</translation>
    </message>
    <message>
        <source>Dropbox did not authorise Fimbo (%@).</source>
        <translation>Dropbox Fimbu autorizaci neudělil (%@).</translation>
    </message>
    <message>
        <source>Authorize Dropbox</source>
        <translation>Autorizovat Dropbox</translation>
    </message>
    <message>
        <source>Fimbo opened the Dropbox authorization page in your web browser. Allow Fimbo access there; the browser then returns you to Fimbo.</source>
        <translation>Fimbo otevřelo stránku autorizace Dropboxu ve webovém prohlížeči. Povolte tam Fimbu přístup; prohlížeč vás pak vrátí do Fimba.</translation>
    </message>
    <message>
        <source>Open the Page Again</source>
        <translation>Otevřít stránku znovu</translation>
    </message>
    <message>
        <source>The web browser could not be opened.</source>
        <translation>Webový prohlížeč nelze otevřít.</translation>
    </message>
    <message>
        <source>Open this address in your browser to authorize Fimbo: %@</source>
        <translation>Pro autorizaci Fimba otevřete v prohlížeči tuto adresu: %@</translation>
    </message>
    <message>
        <source>Dropbox was not authorized.</source>
        <translation>Dropbox nebyl autorizován.</translation>
    </message>
    <message>
        <source>Fimbo is now authorized with Dropbox.</source>
        <translation>Fimbo je nyní autorizováno pro Dropbox.</translation>
    </message>
    <message>
        <source>No password store (Secret Service) is available: the authorization is kept in memory only until you quit Fimbo.</source>
        <translation>Úložiště hesel (Secret Service) není k dispozici: autorizace zůstane jen v paměti, dokud Fimbo neukončíte.</translation>
    </message>
    <message>
        <source>The local copy of your Dropbox accounts is removed; they stay in your Dropbox.</source>
        <translation>Místní kopie vašich účtů z Dropboxu bude odstraněna; v Dropboxu zůstanou.</translation>
    </message>
    <message>
        <source>Dropbox was not unauthorized.</source>
        <translation>Autorizace Dropboxu nebyla zrušena.</translation>
    </message>
    <message>
        <source>Account '%@' could not be saved: %@</source>
        <translation>Účet '%@' nelze uložit: %@</translation>
    </message>
    <message>
        <source>Some changes have not reached Dropbox yet.</source>
        <translation>Některé změny se do Dropboxu zatím nedostaly.</translation>
    </message>
    <message>
        <source>If you unauthorize now, they are lost with the local copy.</source>
        <translation>Pokud autorizaci zrušíte nyní, ztratí se spolu s místní kopií.</translation>
    </message>
    <message>
        <source>Your open Dropbox accounts are saved and closed first.</source>
        <translation>Otevřené účty z Dropboxu se nejprve uloží a zavřou.</translation>
    </message>
</context>
</TS>
