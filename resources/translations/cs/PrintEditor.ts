<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ" sourcelanguage="en">
<context>
    <name>Localizable</name>
    <message>
        <source>%@ Settings</source>
        <translation>Nastavení: %@</translation>
    </message>
    <message>
        <source>%@ pt</source>
        <translation>%@ pt</translation>
    </message>
    <message>
        <source>Alignment</source>
        <translation>Zarovnání</translation>
    </message>
    <message>
        <source>Band Height</source>
        <translation>Výška pásu</translation>
    </message>
    <message>
        <source>Bring Forward</source>
        <translation>O úroveň výš</translation>
    </message>
    <message>
        <source>Bring to Front</source>
        <translation>Do popředí</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation>Na střed</translation>
    </message>
    <message>
        <source>Choose Font...</source>
        <translation>Vybrat písmo…</translation>
    </message>
    <message>
        <source>Choose Image...</source>
        <translation>Vybrat obrázek…</translation>
    </message>
    <message>
        <source>Clear Image</source>
        <translation>Odstranit obrázek</translation>
    </message>
    <message>
        <source>Clear Template...</source>
        <translation>Vyprázdnit šablonu…</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>Barva</translation>
    </message>
    <message>
        <source>Company Logo</source>
        <translation>Logo firmy</translation>
    </message>
    <message>
        <source>Corner Radius</source>
        <translation>Zaoblení rohů</translation>
    </message>
    <message>
        <source>Customer</source>
        <translation>Odběratel</translation>
    </message>
    <message>
        <source>Default Template...</source>
        <translation>Výchozí šablona…</translation>
    </message>
    <message>
        <source>Document Fields</source>
        <translation>Pole dokladu</translation>
    </message>
    <message>
        <source>Fill Colour</source>
        <translation>Barva výplně</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Písmo</translation>
    </message>
    <message>
        <source>Fonts</source>
        <translation>Písma</translation>
    </message>
    <message>
        <source>General Fields</source>
        <translation>Obecná pole</translation>
    </message>
    <message>
        <source>Header Font</source>
        <translation>Písmo záhlaví</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Výška</translation>
    </message>
    <message>
        <source>Insert Field</source>
        <translation>Vložit pole</translation>
    </message>
    <message>
        <source>Item Font</source>
        <translation>Písmo položek</translation>
    </message>
    <message>
        <source>Justified</source>
        <translation>Do bloku</translation>
    </message>
    <message>
        <source>Keep Aspect Ratio</source>
        <translation>Zachovat poměr stran</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Vlevo</translation>
    </message>
    <message>
        <source>Line Colour</source>
        <translation>Barva čáry</translation>
    </message>
    <message>
        <source>Line Width</source>
        <translation>Tloušťka čáry</translation>
    </message>
    <message>
        <source>Migrate to US Letter...</source>
        <translation>Převést na US Letter…</translation>
    </message>
    <message>
        <source>My Template</source>
        <translation>Moje šablona</translation>
    </message>
    <message>
        <source>No Element Selected</source>
        <translation>Není vybrán žádný prvek</translation>
    </message>
    <message>
        <source>No Font Selected</source>
        <translation>Není vybráno písmo</translation>
    </message>
    <message>
        <source>No substitution font selected.</source>
        <translation>Není vybráno náhradní písmo.</translation>
    </message>
    <message>
        <source>Own Image</source>
        <translation>Vlastní obrázek</translation>
    </message>
    <message>
        <source>Please select the document to be used for the preview:</source>
        <translation>Vyberte doklad, na kterém se má náhled zobrazit:</translation>
    </message>
    <message>
        <source>Preferences Fields</source>
        <translation>Pole předvoleb</translation>
    </message>
    <message>
        <source>PAY by square</source>
        <translation>PAY by square</translation>
    </message>
    <message>
        <source>QR Code Format</source>
        <translation>Formát QR kódu</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Nahradit</translation>
    </message>
    <message>
        <source>Replace:</source>
        <translation>Nahradit:</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Vpravo</translation>
    </message>
    <message>
        <source>Select a font first.</source>
        <translation>Nejprve vyberte písmo.</translation>
    </message>
    <message>
        <source>Send Backward</source>
        <translation>O úroveň níž</translation>
    </message>
    <message>
        <source>Send to Back</source>
        <translation>Do pozadí</translation>
    </message>
    <message>
        <source>Show Page Numbers</source>
        <translation>Zobrazit čísla stran</translation>
    </message>
    <message>
        <source>Show Title</source>
        <translation>Zobrazit název</translation>
    </message>
    <message>
        <source>Show VAT Columns</source>
        <translation>Zobrazit sloupce DPH</translation>
    </message>
    <message>
        <source>Show VAT Summary</source>
        <translation>Zobrazit rekapitulaci DPH</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>Podpis</translation>
    </message>
    <message>
        <source>Some parts of the template could not be loaded.</source>
        <translation>Některé části šablony se nepodařilo načíst.</translation>
    </message>
    <message>
        <source>Substitute</source>
        <translation>Nahradit</translation>
    </message>
    <message>
        <source>Substitute Font</source>
        <translation>Nahradit písmo</translation>
    </message>
    <message>
        <source>Supplier</source>
        <translation>Dodavatel</translation>
    </message>
    <message>
        <source>Text Colour</source>
        <translation>Barva textu</translation>
    </message>
    <message>
        <source>There are no documents matching this template type.</source>
        <translation>Neexistují žádné doklady odpovídající typu této šablony.</translation>
    </message>
    <message>
        <source>There are no elements with fonts in this template.</source>
        <translation>V této šabloně nejsou žádné prvky s písmem.</translation>
    </message>
    <message>
        <source>There is nothing to be previewed...</source>
        <translation>Není co zobrazit v náhledu…</translation>
    </message>
    <message>
        <source>This will remove all elements from the current template. Do you really want to continue?</source>
        <translation>Tím odstraníte všechny prvky z aktuální šablony. Opravdu chcete pokračovat?</translation>
    </message>
    <message>
        <source>This will replace all elements from the current template with ones from the default template. Do you really want to continue?</source>
        <translation>Tím nahradíte všechny prvky aktuální šablony prvky z výchozí šablony. Opravdu chcete pokračovat?</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Název</translation>
    </message>
    <message>
        <source>Title Font</source>
        <translation>Písmo názvu</translation>
    </message>
    <message>
        <source>Value Font</source>
        <translation>Písmo hodnoty</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Šířka</translation>
    </message>
    <message>
        <source>With:</source>
        <translation>Za:</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>Zoom:</source>
        <translation>Zvětšení:</translation>
    </message>
</context>
</TS>
