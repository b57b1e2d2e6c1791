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
    <message>
        <source>Fimbo is already running but did not take over this launch.</source>
        <translation>Fimbo už běží, ale toto spuštění nepřevzalo.</translation>
    </message>
    <message>
        <source>Switch to the running Fimbo and open the account or the link there, or quit it and try again.</source>
        <translation>Přepněte se do spuštěného Fimba a otevřete účet nebo odkaz tam, nebo ho ukončete a zkuste to znovu.</translation>
    </message>
    <message>
        <source>The folder %@ cannot be read.</source>
        <translation>Složku %@ nelze číst.</translation>
    </message>
    <message>
        <source>The account is open in another Fimbo that is running.</source>
        <translation>Účet je otevřený v jiném spuštěném Fimbu.</translation>
    </message>
    <message>
        <source>The quantity %@ is too small to be kept.</source>
        <translation>Množství %@ je příliš malé, nelze ho uchovat.</translation>
    </message>
    <message>
        <source>The quantity %@ times the price %@ has no exact amount.</source>
        <translation>Množství %@ krát cena %@ nedává přesnou částku.</translation>
    </message>
    <message>
        <source>The VAT rate %@ is not between 0 and 100.</source>
        <translation>Sazba DPH %@ není mezi 0 a 100.</translation>
    </message>
    <message>
        <source>The date %@ is outside the years an invoice can have.</source>
        <translation>Datum %@ leží mimo roky, které faktura může mít.</translation>
    </message>
    <message>
        <source>The exchange rate %@ is not positive.</source>
        <translation>Kurz %@ není kladný.</translation>
    </message>
</context>
</TS>
