<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ" sourcelanguage="en">
<context>
    <name>Localizable</name>
    <message>
        <source>Built-in template style:</source>
        <translation>Styl vestavěných šablon:</translation>
    </message>
</context>
</TS>
