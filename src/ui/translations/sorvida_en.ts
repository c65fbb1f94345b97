<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CloseQuestion</name>
    <message numerus="yes">
        <source>The %n photos you picked and what you chose for them will not be kept.</source>
        <translation>
            <numerusform>The photo you picked and what you chose for it will not be kept.</numerusform>
            <numerusform>The %n photos you picked and what you chose for them will not be kept.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ProjectAdapter</name>
    <message numerus="yes">
        <source>%n photos</source>
        <translation>
            <numerusform>%n photos</numerusform>
            <numerusform>%n photos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n seconds</source>
        <translation>
            <numerusform>%n seconds</numerusform>
            <numerusform>%n seconds</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n photos could not be found: %1.</source>
        <translation>
            <numerusform>%n photo could not be found: %1.</numerusform>
            <numerusform>%n photos could not be found: %1.</numerusform>
        </translation>
    </message>
</context>
</TS>
