<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>VKT_DIALOG_BOX</name>
    <message>
        <source>Run Tcl Command</source>
        <translation>Exécuter une commande Tcl</translation>
    </message>
    <message>
        <source>Tcl command:</source>
        <translation>Commande Tcl :</translation>
    </message>
    <message>
        <source>Keep Open</source>
        <translation>Garder ouvert</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Valider</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Tcl command</source>
        <translation>Commande Tcl</translation>
    </message>
    <message>
        <source>Choose names</source>
        <translation>Choisir des noms</translation>
    </message>
    <message>
        <source>The items could not be made: %1</source>
        <translation>Les éléments n&apos;ont pas pu être faits&#xa0;: %1</translation>
    </message>
    <message>
        <source>the result is not a Tcl list</source>
        <translation>le résultat n&apos;est pas une liste Tcl</translation>
    </message>
    <message>
        <source>the command failed without a message</source>
        <translation>la commande a échoué sans message</translation>
    </message>
    <message>
        <source>The command is longer than %L1 characters: it cannot be shown or run.</source>
        <translation>La commande dépasse %L1 caractères : elle ne peut être ni affichée ni exécutée.</translation>
    </message>
    <message>
        <source>Alt+K</source>
        <translation>Alt+G</translation>
    </message>
    <message>
        <source>Keeps the dialog open after OK. Key: %1.</source>
        <translation>Garde la fenêtre ouverte après OK. Touche : %1.</translation>
    </message>
    <message>
        <source>Keep Open: pinned</source>
        <translation>Garder ouvert : épinglé</translation>
    </message>
    <message>
        <source>Keep Open: not pinned</source>
        <translation>Garder ouvert : non épinglé</translation>
    </message>
    <message>
        <source>Tcl command: %1</source>
        <translation>Commande Tcl : %1</translation>
    </message>
    <message>
        <source>%1 moves here and back to the form.</source>
        <translation>%1 amène ici et ramène au formulaire.</translation>
    </message>
</context>
</TS>
