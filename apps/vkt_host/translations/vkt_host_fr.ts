<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>VKT_HOST_CONSOLE</name>
    <message>
        <source>Console output</source>
        <translation>Sortie de la console</translation>
    </message>
    <message>
        <source>The commands that ran, with their results and errors</source>
        <translation>Les commandes exécutées, avec leurs résultats et leurs erreurs</translation>
    </message>
    <message>
        <source>Tcl command; Up and Down browse the history</source>
        <translation>Commande Tcl&#xa0;; Haut et Bas parcourent l&apos;historique</translation>
    </message>
    <message>
        <source>Enter runs a complete command; Shift+Enter starts a new line</source>
        <translation>Entrée exécute une commande complète&#xa0;; Maj+Entrée commence une nouvelle ligne</translation>
    </message>
    <message>
        <source>Console input</source>
        <translation>Saisie de la console</translation>
    </message>
    <message>
        <source>A Tcl command; Enter runs it when it is complete, Shift+Enter starts a new line, Up and Down browse the history</source>
        <translation>Une commande Tcl&#xa0;; Entrée l&apos;exécute lorsqu&apos;elle est complète, Maj+Entrée commence une nouvelle ligne, Haut et Bas parcourent l&apos;historique</translation>
    </message>
</context>
<context>
    <name>VKT_HOST_OPTIONS</name>
    <message>
        <source>Register the tasks files again whenever one of them or its Tcl file changes.</source>
        <translation>Enregistrer de nouveau les fichiers de tâches dès que l&apos;un d&apos;eux ou son fichier Tcl change.</translation>
    </message>
    <message>
        <source>Check the tasks files as vkt_lint does, print the diagnostics and exit with vkt_lint&apos;s status, without a window.</source>
        <translation>Vérifier les fichiers de tâches comme le fait vkt_lint, afficher les diagnostics et quitter avec le code de sortie de vkt_lint, sans fenêtre.</translation>
    </message>
</context>
<context>
    <name>VKT_HOST_TASKS</name>
    <message>
        <source>the dialog &quot;%1&quot; is left out; the other dialogs of the subsystem &quot;%2&quot; are registered</source>
        <translation>la boîte de dialogue «&#xa0;%1&#xa0;» est laissée de côté&#xa0;; les autres boîtes de dialogue du sous-système «&#xa0;%2&#xa0;» sont enregistrées</translation>
    </message>
    <message>
        <source>%1 of %2: %3</source>
        <translation>%1 de %2&#xa0;: %3</translation>
    </message>
</context>
<context>
    <name>VKT_HOST_WINDOW</name>
    <message>
        <source>Subsystem / dialog</source>
        <translation>Sous-système / boîte de dialogue</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titre</translation>
    </message>
    <message>
        <source>Tasks</source>
        <translation>Tâches</translation>
    </message>
    <message>
        <source>The subsystems and their dialogs; Enter opens a dialog</source>
        <translation>Les sous-systèmes et leurs boîtes de dialogue&#xa0;; Entrée ouvre une boîte de dialogue</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Ouvrir...</translation>
    </message>
    <message>
        <source>Add a tasks file and register its dialogs</source>
        <translation>Ajouter un fichier de tâches et enregistrer ses boîtes de dialogue</translation>
    </message>
    <message>
        <source>&amp;Reload</source>
        <translation>&amp;Recharger</translation>
    </message>
    <message>
        <source>Register the tasks files again</source>
        <translation>Enregistrer de nouveau les fichiers de tâches</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;About vkt_host</source>
        <translation>À &amp;propos de vkt_host</translation>
    </message>
    <message>
        <source>Internal error</source>
        <translation>Erreur interne</translation>
    </message>
    <message>
        <source>registering %1</source>
        <translation>enregistrement de %1</translation>
    </message>
    <message>
        <source>the dialog &quot;%1&quot; is open again as it was, so that its values can be corrected</source>
        <translation>la boîte de dialogue «&#xa0;%1&#xa0;» est rouverte telle quelle, pour que ses valeurs puissent être corrigées</translation>
    </message>
    <message>
        <source>(no id)</source>
        <translation>(sans identifiant)</translation>
    </message>
    <message>
        <source>Command failed</source>
        <translation>Échec de la commande</translation>
    </message>
    <message>
        <source>The dialog&apos;s command failed:
%1</source>
        <translation>La commande de la boîte de dialogue a échoué&#xa0;:
%1</translation>
    </message>
    <message>
        <source>Correct the values and press OK again.</source>
        <translation>Corrigez les valeurs et validez de nouveau.</translation>
    </message>
    <message>
        <source>Open Tasks File</source>
        <translation>Ouvrir un fichier de tâches</translation>
    </message>
    <message>
        <source>Tasks files (*.xml);;All files (*)</source>
        <translation>Fichiers de tâches (*.xml);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>vkt_host %1

The host application of omba_vkt: the dialogs of the tasks files, the host&apos;s Tcl interpreter and a console.

Module: ::morvane::vkt %2
Qt: %3
Tcl: %4</source>
        <translation>vkt_host %1

L&apos;application hôte d&apos;omba_vkt&#xa0;: les boîtes de dialogue des fichiers de tâches, l&apos;interpréteur Tcl de l&apos;hôte et une console.

Module&#xa0;: ::morvane::vkt %2
Qt&#xa0;: %3
Tcl&#xa0;: %4</translation>
    </message>
    <message>
        <source>not loaded</source>
        <translation>non chargé</translation>
    </message>
    <message>
        <source>About vkt_host</source>
        <translation>À propos de vkt_host</translation>
    </message>
    <message>
        <source>%1 in %2 from %3</source>
        <translation>%1 dans %2, depuis %3</translation>
    </message>
    <message>
        <source>wrote %1</source>
        <translation>écrit&#xa0;: %1</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>impossible d&apos;écrire %1</translation>
    </message>
    <message>
        <source>cannot make the folder %1</source>
        <translation>impossible de créer le dossier %1</translation>
    </message>
    <message>
        <source>changed: %1</source>
        <translation>modifié&#xa0;: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n dialog(s)</source>
        <translation>
            <numerusform>%n boîte de dialogue</numerusform>
            <numerusform>%n boîtes de dialogue</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n subsystem(s)</source>
        <translation>
            <numerusform>%n sous-système</numerusform>
            <numerusform>%n sous-systèmes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n tasks file(s)</source>
        <translation>
            <numerusform>%n fichier de tâches</numerusform>
            <numerusform>%n fichiers de tâches</numerusform>
        </translation>
    </message>
</context>
</TS>
