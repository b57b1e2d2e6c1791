<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ" sourcelanguage="en">
<context>
    <name>Localizable</name>
    <message>
        <source>Not a date: the field keeps its earlier date.</source>
        <translation>Toto není datum: pole si ponechává původní datum.</translation>
    </message>
</context>
</TS>
