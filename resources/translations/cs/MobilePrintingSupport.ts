<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ" sourcelanguage="en">
<context>
    <name>Localizable</name>
    <message>
        <source>No Bluetooth adapter was found.</source>
        <translation>Nebyl nalezen žádný adaptér Bluetooth.</translation>
    </message>
    <message>
        <source>Receipt printers are reached over Bluetooth. Connect a Bluetooth adapter, then open this window again.</source>
        <translation>Tiskárny účtenek se připojují přes Bluetooth. Připojte adaptér Bluetooth a otevřete toto okno znovu.</translation>
    </message>
    <message>
        <source>Bluetooth is turned off.</source>
        <translation>Bluetooth je vypnuté.</translation>
    </message>
    <message>
        <source>Turn Bluetooth on, then open this window again.</source>
        <translation>Zapněte Bluetooth a otevřete toto okno znovu.</translation>
    </message>
    <message>
        <source>Printers nearby cannot be searched for.</source>
        <translation>Tiskárny v okolí nelze vyhledat.</translation>
    </message>
</context>
</TS>
