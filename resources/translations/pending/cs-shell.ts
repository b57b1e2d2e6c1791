<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ" sourcelanguage="en">
<context>
    <name>Localizable</name>
    <message>
        <source>Account '%@' was changed on another device.</source>
        <translation>Účet '%@' byl změněn na jiném zařízení.</translation>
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
</context>
</TS>
