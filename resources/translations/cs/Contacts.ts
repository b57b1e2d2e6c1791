<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ" sourcelanguage="en">
<context>
    <name>Localizable</name>
    <message>
        <source>No such companies.</source>
        <translation>Žádná taková firma nebyla nalezena.</translation>
    </message>
    <message>
        <source>The address of the ARES register is not valid.</source>
        <translation>Adresa registru ARES není platná.</translation>
    </message>
    <message>
        <source>The contact list “%@” cannot be read.</source>
        <translation>Seznam kontaktů „%@“ nelze přečíst.</translation>
    </message>
    <message>
        <source>Line %i, column %i: %@</source>
        <translation>Řádek %i, sloupec %i: %@</translation>
    </message>
    <message>
        <source>The file is larger than %i MB.</source>
        <translation>Soubor je větší než %i MB.</translation>
    </message>
    <message>
        <source>The file declares a document type or entities, which are not accepted.</source>
        <translation>Soubor deklaruje typ dokumentu nebo entity, které nejsou přípustné.</translation>
    </message>
    <message>
        <source>The elements are nested too deeply.</source>
        <translation>Prvky jsou vnořeny příliš hluboko.</translation>
    </message>
    <message>
        <source>The file holds more than %i records.</source>
        <translation>Soubor obsahuje více než %i záznamů.</translation>
    </message>
    <message>
        <source>The contacts in “%@” cannot be read.</source>
        <translation>Kontakty v „%@“ nelze přečíst.</translation>
    </message>
    <message>
        <source>The folder holds more than %i vCard files.</source>
        <translation>Složka obsahuje více než %i souborů vCard.</translation>
    </message>
    <message>
        <source>The vCard files are larger than %i MB together.</source>
        <translation>Soubory vCard mají dohromady více než %i MB.</translation>
    </message>
    <message>
        <source>The folder holds no vCard files.</source>
        <translation>Složka neobsahuje žádné soubory vCard.</translation>
    </message>
    <message>
        <source>Line %i is damaged.</source>
        <translation>Řádek %i je poškozený.</translation>
    </message>
    <message>
        <source>The file is not a text file.</source>
        <translation>Soubor není textový.</translation>
    </message>
    <message>
        <source>The file holds more than %i contacts.</source>
        <translation>Soubor obsahuje více než %i kontaktů.</translation>
    </message>
    <message>
        <source>Line %i names vCard version “%@”, which is not supported.</source>
        <translation>Řádek %i uvádí verzi vCard „%@“, která není podporována.</translation>
    </message>
    <message>
        <source>Line %i uses the character set “%@”, which is not supported.</source>
        <translation>Řádek %i používá znakovou sadu „%@“, která není podporována.</translation>
    </message>
    <message>
        <source>Line %i is not valid text in its character set.</source>
        <translation>Řádek %i není platný text ve své znakové sadě.</translation>
    </message>
    <message>
        <source>The contact that begins on line %i does not end.</source>
        <translation>Kontakt začínající na řádku %i nemá konec.</translation>
    </message>
    <message>
        <source>The file holds no vCard.</source>
        <translation>Soubor neobsahuje žádnou vizitku vCard.</translation>
    </message>
    <message>
        <source>You are about to discard all changes you've made to this contact.</source>
        <translation>Chystáte se zahodit všechny změny, které jste v tomto kontaktu provedli.</translation>
    </message>
    <message>
        <source>Load from ARES</source>
        <translation>Načíst z ARES</translation>
    </message>
    <message>
        <source>Fill the name, VAT ID and address from the ARES register</source>
        <translation>Doplnit název, DIČ a adresu z registru ARES</translation>
    </message>
    <message>
        <source>Company ID:</source>
        <translation>IČ:</translation>
    </message>
    <message>
        <source>ICO VAT:</source>
        <translation>IČ DPH:</translation>
    </message>
    <message>
        <source>Bank Code:</source>
        <translation>Kód banky:</translation>
    </message>
    <message>
        <source>Account Number:</source>
        <translation>Číslo účtu:</translation>
    </message>
    <message>
        <source>Contact Person:</source>
        <translation>Kontaktní osoba:</translation>
    </message>
    <message>
        <source>Foreign entity</source>
        <translation>Zahraniční subjekt</translation>
    </message>
    <message>
        <source>New...</source>
        <translation>Nový…</translation>
    </message>
    <message>
        <source>Create a new contact</source>
        <translation>Vytvořit nový kontakt</translation>
    </message>
    <message>
        <source>(no name)</source>
        <translation>(bez jména)</translation>
    </message>
    <message>
        <source>Import Contacts</source>
        <translation>Import kontaktů</translation>
    </message>
    <message>
        <source>Choose File...</source>
        <translation>Vybrat soubor…</translation>
    </message>
    <message>
        <source>Choose Folder...</source>
        <translation>Vybrat složku…</translation>
    </message>
    <message>
        <source>Contacts:</source>
        <translation>Kontakty:</translation>
    </message>
    <message>
        <source>Group:</source>
        <translation>Skupina:</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Vybrat vše</translation>
    </message>
    <message>
        <source>Select None</source>
        <translation>Zrušit výběr</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Vše</translation>
    </message>
    <message>
        <source>None chosen</source>
        <translation>Nic nevybráno</translation>
    </message>
    <message>
        <source>Choose Contacts</source>
        <translation>Vyberte kontakty</translation>
    </message>
    <message>
        <source>vCard Files (*.vcf *.VCF)</source>
        <translation>Soubory vCard (*.vcf *.VCF)</translation>
    </message>
    <message>
        <source>Reading %@…</source>
        <translation>Načítá se %@…</translation>
    </message>
    <message>
        <source>Import from Contacts...</source>
        <translation>Importovat z kontaktů…</translation>
    </message>
    <message>
        <source>Import XML Contact List...</source>
        <translation>Importovat seznam kontaktů XML…</translation>
    </message>
    <message>
        <source>Import from ARES...</source>
        <translation>Importovat z ARES…</translation>
    </message>
    <message>
        <source>E-mail:</source>
        <translation>E-mail:</translation>
    </message>
    <message>
        <source>Phone:</source>
        <translation>Telefon:</translation>
    </message>
    <message>
        <source>Fax:</source>
        <translation>Fax:</translation>
    </message>
    <message>
        <source>Registered Office:</source>
        <translation>Sídlo:</translation>
    </message>
    <message>
        <source>Notes:</source>
        <translation>Poznámky:</translation>
    </message>
    <message>
        <source>Default discount:</source>
        <translation>Výchozí sleva:</translation>
    </message>
    <message>
        <source>Import XML Contact List</source>
        <translation>Import seznamu kontaktů XML</translation>
    </message>
    <message>
        <source>XML Files (*.xml *.XML)</source>
        <translation>Soubory XML (*.xml *.XML)</translation>
    </message>
    <message>
        <source>Enter personal ID:</source>
        <translation>Zadejte IČ:</translation>
    </message>
    <message>
        <source>Search...</source>
        <translation>Hledat…</translation>
    </message>
</context>
</TS>
