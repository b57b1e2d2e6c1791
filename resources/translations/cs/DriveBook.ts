<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ" sourcelanguage="en">
<context>
    <name>Localizable</name>
    <message>
        <source>Add Vehicle...</source>
        <translation>Přidat vozidlo...</translation>
    </message>
    <message>
        <source>Add...</source>
        <translation>Přidat...</translation>
    </message>
    <message>
        <source>Current mileage: %li</source>
        <translation>Aktuální stav tachometru: %li</translation>
    </message>
    <message>
        <source>Distance:</source>
        <translation>Ujeto km:</translation>
    </message>
    <message>
        <source>Do you really want to remove '%@'?</source>
        <translation>Opravdu chcete odstranit „%@“?</translation>
    </message>
    <message>
        <source>Driver:</source>
        <translation>Řidič:</translation>
    </message>
    <message>
        <source>Edit Vehicle...</source>
        <translation>Upravit vozidlo...</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>Odkud:</translation>
    </message>
    <message>
        <source>Initial Mileage:</source>
        <translation>Počáteční stav tachometru:</translation>
    </message>
    <message>
        <source>License Number:</source>
        <translation>SPZ:</translation>
    </message>
    <message>
        <source>Mileage After:</source>
        <translation>Stav po jízdě:</translation>
    </message>
    <message>
        <source>Mileage Before:</source>
        <translation>Stav před jízdou:</translation>
    </message>
    <message>
        <source>No Cars Set Up</source>
        <translation>Žádná vozidla</translation>
    </message>
    <message>
        <source>Price:</source>
        <translation>Cena:</translation>
    </message>
    <message>
        <source>Private journey</source>
        <translation>Soukromá jízda</translation>
    </message>
    <message>
        <source>Purpose:</source>
        <translation>Účel jízdy:</translation>
    </message>
    <message>
        <source>Remaining Value:</source>
        <translation>Zůstatková cena:</translation>
    </message>
    <message>
        <source>Remove Vehicle...</source>
        <translation>Odstranit vozidlo...</translation>
    </message>
    <message>
        <source>The mileage after the journey cannot be lower than the mileage before it.</source>
        <translation>Stav tachometru po jízdě nemůže být nižší než před jízdou.</translation>
    </message>
    <message>
        <source>This Year's Write-Off:</source>
        <translation>Letošní odpis:</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>Kam:</translation>
    </message>
    <message>
        <source>Vehicle</source>
        <translation>Vozidlo</translation>
    </message>
    <message>
        <source>Written Off:</source>
        <translation>Odepsáno:</translation>
    </message>
    <message>
        <source>Years:</source>
        <translation>Počet let:</translation>
    </message>
    <message>
        <source>You don't have any vehicles set up. Would you like to set one up now?</source>
        <translation>Nemáte nastavené žádné vozidlo. Chcete nějaké nastavit nyní?</translation>
    </message>
    <message>
        <source>You need to enter both name and license number.</source>
        <translation>Musíte zadat název i SPZ.</translation>
    </message>
</context>
</TS>
