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
    <message>
        <source>the brace opened at character %1 is not closed</source>
        <translation>l&apos;accolade ouverte au caractère %1 n&apos;est pas fermée</translation>
    </message>
    <message>
        <source>the quote opened at character %1 is not closed</source>
        <translation>le guillemet ouvert au caractère %1 n&apos;est pas fermé</translation>
    </message>
    <message>
        <source>the bracket opened at character %1 is not closed</source>
        <translation>le crochet ouvert au caractère %1 n&apos;est pas fermé</translation>
    </message>
    <message>
        <source>the brace of the variable name at character %1 is not closed</source>
        <translation>l&apos;accolade du nom de variable au caractère %1 n&apos;est pas fermée</translation>
    </message>
    <message>
        <source>the parenthesis opened at character %1 is not closed</source>
        <translation>la parenthèse ouverte au caractère %1 n&apos;est pas fermée</translation>
    </message>
    <message>
        <source>character %1 follows a closing brace without a blank between them</source>
        <translation>le caractère %1 suit une accolade fermante sans espace entre eux</translation>
    </message>
    <message>
        <source>character %1 follows a closing quote without a blank between them</source>
        <translation>le caractère %1 suit un guillemet fermant sans espace entre eux</translation>
    </message>
    <message>
        <source>the parser stops at character %1</source>
        <translation>l&apos;analyse s&apos;arrête au caractère %1</translation>
    </message>
    <message>
        <source>The command cannot be parsed: %1.</source>
        <translation>La commande ne peut pas être analysée : %1.</translation>
    </message>
</context>
</TS>
