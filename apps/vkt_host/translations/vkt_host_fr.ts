<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>VKT_HOST_COMBOBOX_WATCH</name>
    <message>
        <source>the dialog &quot;%1&quot; (%2/%3)</source>
        <translation>la boîte de dialogue «&#xa0;%1&#xa0;» (%2/%3)</translation>
    </message>
    <message>
        <source>a dialog</source>
        <translation>une boîte de dialogue</translation>
    </message>
    <message>
        <source>the combo box &quot;%1&quot; of %2 could not make its items: %3</source>
        <translation>la liste déroulante «&#xa0;%1&#xa0;» de %2 n&apos;a pas pu faire ses éléments&#xa0;: %3</translation>
    </message>
</context>
<context>
    <name>VKT_HOST_COMMAND_ORIGIN</name>
    <message>
        <source>a dialog being registered</source>
        <translation>une boîte de dialogue en cours d&apos;enregistrement</translation>
    </message>
    <message>
        <source>the dialog %1</source>
        <translation>la boîte de dialogue %1</translation>
    </message>
    <message>
        <source>the combo box &quot;%1&quot;</source>
        <translation>la liste déroulante «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>the name picker</source>
        <translation>le sélecteur de noms</translation>
    </message>
    <message>
        <source>a combo box</source>
        <translation>une liste déroulante</translation>
    </message>
</context>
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
    <name>VKT_HOST_HELP</name>
    <message>
        <source>Help page</source>
        <translation>Page d&apos;aide</translation>
    </message>
    <message>
        <source>Help: %1</source>
        <translation>Aide&#xa0;: %1</translation>
    </message>
    <message>
        <source>The help of the dialog &quot;%1&quot;</source>
        <translation>L&apos;aide de la boîte de dialogue «&#xa0;%1&#xa0;»</translation>
    </message>
</context>
<context>
    <name>VKT_HOST_HELP_PAGE</name>
    <message>
        <source>Examples</source>
        <translation>Exemples</translation>
    </message>
    <message>
        <source>Example</source>
        <translation>Exemple</translation>
    </message>
    <message>
        <source>Values</source>
        <translation>Valeurs</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Commande</translation>
    </message>
    <message>
        <source>Example %1</source>
        <translation>Exemple %1</translation>
    </message>
    <message>
        <source>(as the dialog opens)</source>
        <translation>(telles qu&apos;à l&apos;ouverture de la boîte de dialogue)</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1&#xa0;: %2</translation>
    </message>
    <message>
        <source>This dialog has no inputs.</source>
        <translation>Cette boîte de dialogue n&apos;a aucune saisie.</translation>
    </message>
    <message>
        <source>Inputs</source>
        <translation>Saisies</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Saisie</translation>
    </message>
    <message>
        <source>Place</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>What it puts into the command</source>
        <translation>Ce qu&apos;elle met dans la commande</translation>
    </message>
    <message>
        <source>%1 (check box)</source>
        <translation>%1 (case à cocher)</translation>
    </message>
    <message>
        <source>Nothing, checked or not.</source>
        <translation>Rien, cochée ou non.</translation>
    </message>
    <message>
        <source>When checked: %1; when not checked: nothing.</source>
        <translation>Cochée&#xa0;: %1&#xa0;; non cochée&#xa0;: rien.</translation>
    </message>
    <message>
        <source>Checked at first.</source>
        <translation>Cochée au départ.</translation>
    </message>
    <message>
        <source>Not checked at first.</source>
        <translation>Non cochée au départ.</translation>
    </message>
    <message>
        <source>%1 (text field)</source>
        <translation>%1 (champ de texte)</translation>
    </message>
    <message>
        <source>the text as typed</source>
        <translation>le texte tel que saisi</translation>
    </message>
    <message>
        <source>the text in double quotes</source>
        <translation>le texte entre guillemets droits</translation>
    </message>
    <message>
        <source>the text in braces</source>
        <translation>le texte entre accolades</translation>
    </message>
    <message>
        <source>%1; nothing while it is empty.</source>
        <translation>%1&#xa0;; rien tant qu&apos;il est vide.</translation>
    </message>
    <message>
        <source>%1 followed by %2; nothing while it is empty.</source>
        <translation>%1 suivi de %2&#xa0;; rien tant qu&apos;il est vide.</translation>
    </message>
    <message>
        <source>Starts with %1.</source>
        <translation>Commence par %1.</translation>
    </message>
    <message>
        <source>The &quot;...&quot; button beside it picks a name.</source>
        <translation>Le bouton «&#xa0;...&#xa0;» à côté choisit un nom.</translation>
    </message>
    <message>
        <source>%1 (list)</source>
        <translation>%1 (liste)</translation>
    </message>
    <message>
        <source>the chosen item.</source>
        <translation>l&apos;élément choisi.</translation>
    </message>
    <message>
        <source>%1 followed by the chosen item.</source>
        <translation>%1 suivi de l&apos;élément choisi.</translation>
    </message>
    <message>
        <source>The items are the result of %1.</source>
        <translation>Les éléments sont le résultat de %1.</translation>
    </message>
    <message>
        <source>They are made again whenever %1 changes.</source>
        <translation>Ils sont refaits chaque fois que %1 change.</translation>
    </message>
    <message>
        <source>Command template</source>
        <translation>Modèle de commande</translation>
    </message>
    <message>
        <source>Each place marker (%1, %2, ...) is replaced by what its input puts there; blanks left over are dropped.</source>
        <translation>Chaque marque de place (%1, %2, ...) est remplacée par ce que sa saisie y met&#xa0;; les blancs en trop sont supprimés.</translation>
    </message>
    <message>
        <source>Command now</source>
        <translation>Commande actuelle</translation>
    </message>
    <message>
        <source>(empty)</source>
        <translation>(vide)</translation>
    </message>
    <message>
        <source>OK hands this command to the application, which runs it. The &quot;Tcl command&quot; line can be edited before.</source>
        <translation>OK transmet cette commande à l&apos;application, qui l&apos;exécute. La ligne «&#xa0;Commande Tcl&#xa0;» peut être modifiée avant.</translation>
    </message>
</context>
<context>
    <name>VKT_HOST_MODULE</name>
    <message>
        <source>%1 loaded %2; ::morvane::vkt %3</source>
        <translation>%1 chargé %2&#xa0;; ::morvane::vkt %3</translation>
    </message>
    <message>
        <source>by Tcl&apos;s load</source>
        <translation>par le load de Tcl</translation>
    </message>
    <message>
        <source>with dlopen</source>
        <translation>avec dlopen</translation>
    </message>
</context>
<context>
    <name>VKT_HOST_OPTIONS</name>
    <message>
        <source>Register the tasks files again whenever one of them or its Tcl file changes.</source>
        <translation>Enregistrer de nouveau les fichiers de tâches chaque fois que l&apos;un d&apos;eux ou son fichier Tcl change.</translation>
    </message>
    <message>
        <source>Check the tasks files as vkt_lint does, print the diagnostics and exit with vkt_lint&apos;s status, without a window.</source>
        <translation>Vérifier les fichiers de tâches comme vkt_lint, afficher les diagnostics et quitter avec le statut de vkt_lint, sans fenêtre.</translation>
    </message>
    <message>
        <source>Run the examples of the tasks files given after the options (and of --tasks) as tests, print each failure and exit with 0 when all pass, 1 on a failure, 2 on a usage or file error, without a window.</source>
        <translation>Exécuter comme tests les exemples des fichiers de tâches donnés après les options (et de --tasks), afficher chaque échec et sortir avec 0 quand tous passent, 1 sur un échec, 2 sur une erreur d&apos;usage ou de fichier, sans fenêtre.</translation>
    </message>
    <message>
        <source>With --test: --format junit FILE also writes a JUnit XML report of the examples to FILE.</source>
        <translation>Avec --test&#xa0;: --format junit FICHIER écrit aussi dans FICHIER un rapport JUnit XML des exemples.</translation>
    </message>
    <message>
        <source>Let the module build each dialog when it is first opened instead of when its tasks file is registered.</source>
        <translation>Laisser le module construire chaque boîte de dialogue à sa première ouverture plutôt qu&apos;à l&apos;enregistrement de son fichier de tâches.</translation>
    </message>
</context>
<context>
    <name>VKT_HOST_TASKS</name>
    <message>
        <source>the dialog &quot;%1&quot; is left out; the other dialogs of the subsystem &quot;%2&quot; are registered</source>
        <translation>la boîte de dialogue «&#xa0;%1&#xa0;» est laissée de côté&#xa0;; les autres boîtes de dialogue du sous-système «&#xa0;%2&#xa0;» sont enregistrées</translation>
    </message>
    <message>
        <source>a quiet command</source>
        <translation>une commande silencieuse</translation>
    </message>
    <message>
        <source>the command of %1 of %2</source>
        <translation>la commande pour %1 de %2</translation>
    </message>
    <message>
        <source>%1 ran longer than %2 s and was stopped (%3): %4</source>
        <translation>%1 a duré plus de %2 s et a été arrêtée (%3)&#xa0;: %4</translation>
    </message>
    <message>
        <source>time limit exceeded</source>
        <translation>délai dépassé</translation>
    </message>
    <message>
        <source>%1 of %2: %3</source>
        <translation>%1 de %2&#xa0;: %3</translation>
    </message>
    <message>
        <source>%1 took %2 s, longer than %3 s, and could not be stopped in time (Tcl cannot stop a program that it waits for, as with exec): %4</source>
        <translation>%1 a duré %2 s, plus de %3 s, et n&apos;a pas pu être arrêtée à temps (Tcl ne peut arrêter un programme qu&apos;il attend, comme avec exec)&#xa0;: %4</translation>
    </message>
</context>
<context>
    <name>VKT_HOST_TRANSLATIONS</name>
    <message>
        <source>translation %1</source>
        <translation>traduction %1</translation>
    </message>
    <message>
        <source>Qt&apos;s translation %1</source>
        <translation>traduction de Qt %1</translation>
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
        <source>no display: using the offscreen platform</source>
        <translation>pas d&apos;affichage&#xa0;: plateforme offscreen utilisée</translation>
    </message>
    <message>
        <source>changed: %1</source>
        <translation>modifié&#xa0;: %1</translation>
    </message>
    <message>
        <source>&amp;Console</source>
        <translation>&amp;Console</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>&amp;Effacer</translation>
    </message>
    <message>
        <source>Empty the console&apos;s output</source>
        <translation>Vider la sortie de la console</translation>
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
