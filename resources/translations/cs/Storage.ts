<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ" sourcelanguage="en">
<context>
    <name>Localizable</name>
    <message>
        <source>All item prices will be changed to this VAT rate.</source>
        <translation>Všechny ceny položek budou mít tuto sazbu DPH.</translation>
    </message>
    <message>
        <source>CSV Files (*.csv)</source>
        <translation>Soubory CSV (*.csv)</translation>
    </message>
    <message>
        <source>Change VAT Rate...</source>
        <translation>Změnit sazbu DPH...</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Změnit</translation>
    </message>
    <message>
        <source>Contact Name</source>
        <translation>Jméno kontaktu</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Doklad</translation>
    </message>
    <message>
        <source>Enter a number from 0 to 100, for example 21 or 12.5.</source>
        <translation>Zadejte číslo od 0 do 100, například 21 nebo 12,5.</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Exportovat...</translation>
    </message>
    <message>
        <source>File doesn't contain any entries.</source>
        <translation>Soubor neobsahuje žádné záznamy.</translation>
    </message>
    <message>
        <source>Goods</source>
        <translation>Zboží</translation>
    </message>
    <message>
        <source>History:</source>
        <translation>Historie:</translation>
    </message>
    <message>
        <source>Import CSV</source>
        <translation>Import CSV</translation>
    </message>
    <message>
        <source>Import CSV...</source>
        <translation>Importovat CSV...</translation>
    </message>
    <message>
        <source>Import Ekonom System XML</source>
        <translation>Import XML z Ekonom Systému</translation>
    </message>
    <message>
        <source>Import Ekonom System XML...</source>
        <translation>Importovat XML z Ekonom Systému...</translation>
    </message>
    <message>
        <source>In Stock:</source>
        <translation>Skladem:</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Poznámka</translation>
    </message>
    <message>
        <source>Info:</source>
        <translation>Poznámka:</translation>
    </message>
    <message>
        <source>Item Type</source>
        <translation>Typ položky</translation>
    </message>
    <message>
        <source>Items Left</source>
        <translation>Zbývá kusů</translation>
    </message>
    <message>
        <source>Its first line has no column “%@”. The first line must hold the column titles of a storage list export.</source>
        <translation>Jeho první řádek nemá sloupec „%@“. První řádek musí obsahovat názvy sloupců exportu skladu.</translation>
    </message>
    <message>
        <source>Line %i: the elements are nested deeper than %i levels.</source>
        <translation>Řádek %i: prvky jsou vnořeny hlouběji než %i úrovní.</translation>
    </message>
    <message>
        <source>Line %i: the file declares a document type or entities, which are not read.</source>
        <translation>Řádek %i: soubor deklaruje typ dokumentu nebo entity, které se nenačítají.</translation>
    </message>
    <message>
        <source>No supplier</source>
        <translation>Bez dodavatele</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Ostatní</translation>
    </message>
    <message>
        <source>Please, enter the VAT rate you would like to change all the items to:</source>
        <translation>Zadejte sazbu DPH, kterou chcete nastavit všem položkám:</translation>
    </message>
    <message>
        <source>Purchase Price</source>
        <translation>Nákupní cena</translation>
    </message>
    <message>
        <source>Purchase Price:</source>
        <translation>Nákupní cena:</translation>
    </message>
    <message>
        <source>Purchase VAT Rate</source>
        <translation>Sazba DPH nákupu</translation>
    </message>
    <message>
        <source>Remove Empty Items...</source>
        <translation>Odstranit prázdné položky...</translation>
    </message>
    <message>
        <source>Sell Price</source>
        <translation>Prodejní cena</translation>
    </message>
    <message>
        <source>Sell Price:</source>
        <translation>Prodejní cena:</translation>
    </message>
    <message>
        <source>Sell VAT Rate</source>
        <translation>Sazba DPH prodeje</translation>
    </message>
    <message>
        <source>Service</source>
        <translation>Služba</translation>
    </message>
    <message>
        <source>Some items could not be imported.</source>
        <translation>Některé položky nebylo možné importovat.</translation>
    </message>
    <message>
        <source>Supplier:</source>
        <translation>Dodavatel:</translation>
    </message>
    <message>
        <source>The file could not be imported.</source>
        <translation>Soubor nebylo možné importovat.</translation>
    </message>
    <message>
        <source>The file holds more than %i entries.</source>
        <translation>Soubor obsahuje více než %i záznamů.</translation>
    </message>
    <message>
        <source>The file holds more than %i rows.</source>
        <translation>Soubor obsahuje více než %i řádků.</translation>
    </message>
    <message>
        <source>The file holds text that is not XML.</source>
        <translation>Soubor obsahuje text, který není XML.</translation>
    </message>
    <message>
        <source>The file is larger than %@ MB.</source>
        <translation>Soubor je větší než %@ MB.</translation>
    </message>
    <message>
        <source>The file “%@” cannot be imported.</source>
        <translation>Soubor „%@“ nelze importovat.</translation>
    </message>
    <message>
        <source>The file “%@” cannot be read.</source>
        <translation>Soubor „%@“ nelze načíst.</translation>
    </message>
    <message>
        <source>The storage could not be exported.</source>
        <translation>Sklad nebylo možné exportovat.</translation>
    </message>
    <message>
        <source>This will remove all items whose type is Goods and count is 0.</source>
        <translation>Odstraní se všechny položky typu Zboží s počtem 0.</translation>
    </message>
    <message>
        <source>VAT Rate Changed</source>
        <translation>Sazba DPH změněna</translation>
    </message>
    <message>
        <source>Storage overview</source>
        <translation>Přehled skladu</translation>
    </message>
    <message>
        <source>Total stock value</source>
        <translation>Celková hodnota skladu</translation>
    </message>
    <message>
        <source>In stock</source>
        <translation>Skladem</translation>
    </message>
    <message>
        <source>Purchase</source>
        <translation>Nákup</translation>
    </message>
    <message>
        <source>Sale</source>
        <translation>Prodej</translation>
    </message>
    <message>
        <source>“%@” is no VAT rate. Enter a number from 0 to 100, for example 21 or 12.5.</source>
        <translation>„%@“ není sazba DPH. Zadejte číslo od 0 do 100, například 21 nebo 12,5.</translation>
    </message>
    <message>
        <source>Movement</source>
        <translation>Pohyb</translation>
    </message>
</context>
</TS>
