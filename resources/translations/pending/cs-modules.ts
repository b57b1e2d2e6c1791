<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ" sourcelanguage="en">
    <context>
        <name>Localizable</name>
        <message>
            <source>Add an item using</source>
            <translation>Přidejte položku pomocí</translation>
        </message>
        <message>
            <source>Add items</source>
            <translation>Přidejte položky</translation>
        </message>
        <message>
            <source>An item with this number already exists.</source>
            <translation>Položka s tímto číslem již existuje.</translation>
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
    </context>
</TS>
