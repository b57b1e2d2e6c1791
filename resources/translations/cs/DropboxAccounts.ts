<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ" sourcelanguage="en">
<context>
    <name>Localizable</name>
    <message>
        <source>A copy of the account “%@” could not be made.</source>
        <translation>Kopii účtu „%@“ nelze vytvořit.</translation>
    </message>
    <message>
        <source>An account with this name is already in Dropbox. Rename this account first.</source>
        <translation>Účet s tímto názvem už v Dropboxu je. Nejprve tento účet přejmenujte.</translation>
    </message>
    <message>
        <source>An account with this name is already in the folder of accounts. Rename this account first.</source>
        <translation>Účet s tímto názvem už ve složce účtů je. Nejprve tento účet přejmenujte.</translation>
    </message>
    <message>
        <source>The account is being written; the copy is tried again later.</source>
        <translation>Do účtu se právě zapisuje; kopie se zkusí znovu později.</translation>
    </message>
    <message>
        <source>The folder %@ cannot be created.</source>
        <translation>Složku %@ nelze vytvořit.</translation>
    </message>
    <message>
        <source>The folder %@ cannot be written to.</source>
        <translation>Do složky %@ nelze zapisovat.</translation>
    </message>
</context>
</TS>
