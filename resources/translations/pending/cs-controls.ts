<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ" sourcelanguage="en">
<context>
    <name>Localizable</name>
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
        <translation>Množství</translation>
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
</context>
</TS>
