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
</context>
</TS>
