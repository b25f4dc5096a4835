<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>VKT_HOST_WINDOW</name>
    <message numerus="yes">
        <source>%n dialog(s)</source>
        <translation>
            <numerusform>%n dialog</numerusform>
            <numerusform>%n dialogs</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n subsystem(s)</source>
        <translation>
            <numerusform>%n subsystem</numerusform>
            <numerusform>%n subsystems</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n tasks file(s)</source>
        <translation>
            <numerusform>%n tasks file</numerusform>
            <numerusform>%n tasks files</numerusform>
        </translation>
    </message>
</context>
</TS>
