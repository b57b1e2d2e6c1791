<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ" sourcelanguage="en">
<context>
    <name>Localizable</name>
    <message>
        <source>%@ is not a regular file.</source>
        <translation>%@ není obyčejný soubor.</translation>
    </message>
    <message>
        <source>Price: %@
Time: %@
Note: %@</source>
        <translation>Cena: %@
Čas: %@
Poznámka: %@</translation>
    </message>
</context>
</TS>
