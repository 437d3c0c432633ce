<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Fields</name>
    <message numerus="yes">
        <source>at most %n character(s) (got %1)</source>
        <translation>
            <numerusform>at most %n character (got %1)</numerusform>
            <numerusform>at most %n characters (got %1)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 does not exist: %2 has %n days</source>
        <translation>
            <numerusform>%1 does not exist: %2 has %n day</numerusform>
            <numerusform>%1 does not exist: %2 has %n days</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>qz::app::entry::AtlasControls</name>
    <message numerus="yes">
        <source>The zone of %1, %n km away</source>
        <translation>
            <numerusform>The zone of %1, %n km away</numerusform>
            <numerusform>The zone of %1, %n km away</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>qzchart</name>
    <message numerus="yes">
        <source>batch: %1 of %2 row(s) failed</source>
        <translation>
            <numerusform>batch: %1 of %2 row failed</numerusform>
            <numerusform>batch: %1 of %2 rows failed</numerusform>
        </translation>
    </message>
</context>
</TS>
