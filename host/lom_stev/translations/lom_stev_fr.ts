<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>LOM_STEV</name>
    <message>
        <source>Choose Names</source>
        <translation>Choisir des noms</translation>
    </message>
    <message>
        <source>&amp;Filter:</source>
        <translation>&amp;Filtre&#xa0;:</translation>
    </message>
    <message>
        <source>Part of a name</source>
        <translation>Partie d&apos;un nom</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filtre</translation>
    </message>
    <message>
        <source>Shows only the names that contain this text</source>
        <translation>N&apos;affiche que les noms qui contiennent ce texte</translation>
    </message>
    <message>
        <source>&amp;Names (click to select one or more):</source>
        <translation>&amp;Noms (cliquez pour en sélectionner un ou plusieurs)&#xa0;:</translation>
    </message>
    <message>
        <source>Names</source>
        <translation>Noms</translation>
    </message>
    <message>
        <source>Space selects or deselects the current name</source>
        <translation>Espace sélectionne ou désélectionne le nom courant</translation>
    </message>
</context>
</TS>
