<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ" sourcelanguage="en">
<context>
    <name>Localizable</name>
    <message>
        <source>No Font Selected</source>
        <translation>Není vybráno písmo</translation>
    </message>
</context>
</TS>
