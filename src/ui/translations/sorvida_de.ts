<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AboutView</name>
    <message>
        <source>About Sorvida</source>
        <translation>Über Sorvida</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Licence</source>
        <translation>Lizenz</translation>
    </message>
    <message>
        <source>Sorvida is free software under the GNU General Public License, version 3 or later. Our songs, icons and screenshots are under Creative Commons Attribution 4.0.</source>
        <translation>Sorvida ist freie Software unter der GNU General Public License, Version 3 oder neuer. Unsere Songs, Symbole und Bildschirmfotos stehen unter Creative Commons Namensnennung 4.0.</translation>
    </message>
    <message>
        <source>Credits</source>
        <translation>Danksagung</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Made with Qt, FFmpeg, libvips, Pango and Cairo, each under its own free licence. The fonts are Inter and Dancing Script, with Noto Color Emoji, Noto Sans CJK, Noto Sans Arabic, Noto Sans Hebrew, Noto Sans Devanagari and the other Noto Sans fonts for emoji and every script, all under the SIL Open Font License 1.1 (OFL-1.1). Every song in Our music was made by Pelmora.</source>
        <translation>Erstellt mit Qt, FFmpeg, libvips, Pango und Cairo, jeweils unter ihrer eigenen freien Lizenz. Die Schriften sind Inter und Dancing Script, dazu Noto Color Emoji, Noto Sans CJK, Noto Sans Arabic, Noto Sans Hebrew und Noto Sans Devanagari sowie die übrigen Noto-Sans-Schriften für Emoji und alle Schriftsysteme, alle unter der SIL Open Font License 1.1 (OFL-1.1). Jeder Song in „Unsere Musik“ wurde von Pelmora gemacht.</translation>
    </message>
</context>
<context>
    <name>CloseQuestion</name>
    <message>
        <source>Close without making the video?</source>
        <translation>Schließen, ohne das Video zu erstellen?</translation>
    </message>
    <message>
        <source>The words you wrote will not be kept.</source>
        <translation>Deine Texte gehen verloren.</translation>
    </message>
    <message>
        <source>The video being made will be stopped.</source>
        <translation>Das Video, das gerade erstellt wird, wird abgebrochen.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Close without saving?</source>
        <translation>Schließen, ohne zu speichern?</translation>
    </message>
    <message>
        <source>Your changes to “%1” will not be kept.</source>
        <translation>Ihre Änderungen an „%1“ gehen verloren.</translation>
    </message>
    <message numerus="yes">
        <source>The %n photos you picked and what you chose for them will not be kept.</source>
        <translation>
            <numerusform>Das ausgewählte Foto und alles, was du dafür gewählt hast, gehen verloren.</numerusform>
            <numerusform>Die %n ausgewählten Fotos und alles, was du für sie gewählt hast, gehen verloren.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DestinationSection</name>
    <message>
        <source>4. Where will you post it?</source>
        <translation>4. Wo postest du es?</translation>
    </message>
</context>
<context>
    <name>EdgeFades</name>
    <message>
        <source>Scroll back</source>
        <translation>Zurückblättern</translation>
    </message>
    <message>
        <source>Scroll on</source>
        <translation>Weiterblättern</translation>
    </message>
</context>
<context>
    <name>EffectSection</name>
    <message>
        <source>Effect</source>
        <translation>Effekt</translation>
    </message>
</context>
<context>
    <name>ErrorWords</name>
    <message>
        <source>there is not enough memory</source>
        <translation>es ist nicht genug Arbeitsspeicher frei</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>es ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it is too large</source>
        <translation>sie ist zu groß</translation>
    </message>
    <message>
        <source>it has no sound</source>
        <translation>sie hat keinen Ton</translation>
    </message>
    <message>
        <source>it is not a supported file</source>
        <translation>dieses Dateiformat wird nicht unterstützt</translation>
    </message>
    <message>
        <source>it was stopped before the end</source>
        <translation>es wurde vor dem Ende angehalten</translation>
    </message>
    <message>
        <source>it was not found</source>
        <translation>sie wurde nicht gefunden</translation>
    </message>
    <message>
        <source>permission was denied</source>
        <translation>der Zugriff wurde verweigert</translation>
    </message>
    <message>
        <source>the disk is read-only</source>
        <translation>der Datenträger ist schreibgeschützt</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>der Datenträger ist voll</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>the disk could not be written to</source>
        <translation>auf den Datenträger konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>something went wrong</source>
        <translation>etwas ist schiefgegangen</translation>
    </message>
    <message>
        <source>“%1” was made by a newer version of Sorvida. Update Sorvida to open it.</source>
        <translation>„%1“ wurde mit einer neueren Version von Sorvida erstellt. Aktualisiere Sorvida, um es zu öffnen.</translation>
    </message>
    <message>
        <source>“%1” is not a Sorvida project, or it is damaged.</source>
        <translation>„%1“ ist kein Sorvida-Projekt oder ist beschädigt.</translation>
    </message>
    <message>
        <source>“%1” could not be saved: one of its files has a name that cannot be written.</source>
        <translation>„%1“ konnte nicht gespeichert werden: Der Name einer seiner Dateien lässt sich nicht speichern.</translation>
    </message>
    <message>
        <source>The copy of “%1” was removed while the video was being made</source>
        <translation>Die Kopie von „%1“ wurde entfernt, während das Video erstellt wurde</translation>
    </message>
    <message>
        <source>“%1” could not be read</source>
        <translation>„%1“ konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>“%1” could not be opened</source>
        <translation>„%1“ konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>“%1” could not be written</source>
        <translation>„%1“ konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>“%1” is the video itself</source>
        <translation>„%1“ ist das Video selbst</translation>
    </message>
    <message>
        <source>“%1” is read-only</source>
        <translation>„%1“ ist schreibgeschützt</translation>
    </message>
    <message>
        <source>“%1” is not a regular file</source>
        <translation>„%1“ ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>“%1” is one of the files the video is made from</source>
        <translation>„%1“ ist eine der Dateien, aus denen das Video entsteht</translation>
    </message>
    <message>
        <source>the name is empty</source>
        <translation>der Name ist leer</translation>
    </message>
    <message>
        <source>“%1” cannot be used</source>
        <translation>„%1“ kann nicht verwendet werden</translation>
    </message>
    <message>
        <source>“%1” could not be saved</source>
        <translation>„%1“ konnte nicht gespeichert werden</translation>
    </message>
    <message>
        <source>“%1” could not be copied</source>
        <translation>„%1“ konnte nicht kopiert werden</translation>
    </message>
    <message>
        <source>could not write to “%1”</source>
        <translation>in „%1“ konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>could not make a working folder in “%1”</source>
        <translation>in „%1“ konnte kein Arbeitsordner angelegt werden</translation>
    </message>
    <message>
        <source>The sound of “%1” could not be read.</source>
        <translation>Der Ton von „%1“ konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The sound of “%1” could not be read: %2.</source>
        <translation>Der Ton von „%1“ konnte nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>That video has no sound to use.</source>
        <translation>Dieses Video hat keinen Ton, der sich verwenden lässt.</translation>
    </message>
    <message>
        <source>The video could not be made: %1.</source>
        <translation>Das Video konnte nicht erstellt werden: %1.</translation>
    </message>
    <message>
        <source>Your photos could not be taken in: %1.</source>
        <translation>Deine Fotos konnten nicht übernommen werden: %1.</translation>
    </message>
    <message>
        <source>Your song could not be used: %1.</source>
        <translation>Dein Song konnte nicht verwendet werden: %1.</translation>
    </message>
    <message>
        <source>Your video could not be used: %1.</source>
        <translation>Dein Video konnte nicht verwendet werden: %1.</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Add Photos…</source>
        <translation>Fotos &amp;hinzufügen…</translation>
    </message>
    <message>
        <source>&amp;New Window</source>
        <translation>&amp;Neues Fenster</translation>
    </message>
    <message>
        <source>&amp;Settings…</source>
        <translation>&amp;Einstellungen…</translation>
    </message>
    <message>
        <source>&amp;Close Window</source>
        <translation>Fenster &amp;schließen</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;About Sorvida</source>
        <translation>&amp;Über Sorvida</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>&amp;Open Project…</source>
        <translation>Projekt ö&amp;ffnen…</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>&amp;Save Project</source>
        <translation>Projekt s&amp;peichern</translation>
    </message>
    <message>
        <source>Save Project &amp;As…</source>
        <translation>Projekt speichern &amp;unter…</translation>
    </message>
    <message>
        <source>Open a project</source>
        <translation>Ein Projekt öffnen</translation>
    </message>
    <message>
        <source>Sorvida projects</source>
        <translation>Sorvida-Projekte</translation>
    </message>
    <message>
        <source>Save the project</source>
        <translation>Das Projekt speichern</translation>
    </message>
    <message>
        <source>Look for the missing files in a folder</source>
        <translation>Die fehlenden Dateien in einem Ordner suchen</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
</context>
<context>
    <name>MainView</name>
    <message>
        <source>Pick photos</source>
        <translation>Fotos auswählen</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>Choose a song file</source>
        <translation>Songdatei auswählen</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>Alle Dateien</translation>
    </message>
    <message>
        <source>Choose a video</source>
        <translation>Video auswählen</translation>
    </message>
    <message>
        <source>Videos</source>
        <translation>Videos</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Page</source>
        <comment>the scroll bar of the window&apos;s page</comment>
        <translation>Seite</translation>
    </message>
</context>
<context>
    <name>MakeBlock</name>
    <message>
        <source>Make video</source>
        <translation>Video erstellen</translation>
    </message>
    <message>
        <source>Photos that can&apos;t be shown: %1. The video will have a plain colour in their place.</source>
        <translation>Fotos, die nicht gezeigt werden können: %1. An ihrer Stelle zeigt das Video eine einfarbige Fläche.</translation>
    </message>
</context>
<context>
    <name>MakingOverlay</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>MusicSection</name>
    <message>
        <source>3. Music</source>
        <translation>3. Musik</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>Musik</translation>
    </message>
    <message>
        <source>Choose another song</source>
        <translation>Anderen Song auswählen</translation>
    </message>
    <message>
        <source>All our songs are free to post anywhere, including Instagram, YouTube and Facebook.</source>
        <translation>Alle unsere Songs darfst du überall posten, auch auf Instagram, YouTube und Facebook.</translation>
    </message>
    <message>
        <source>Songs from Spotify, Apple Music, JioSaavn and other streaming apps are locked by those apps, so they cannot be used here. Song files (MP3, M4A) work. Popular songs are fine on WhatsApp Status; Instagram, YouTube and Facebook may mute them.</source>
        <translation>Songs aus Spotify, Apple Music, JioSaavn und anderen Streaming-Apps sind von diesen Apps gesperrt und können hier nicht verwendet werden. Songdateien (MP3, M4A) funktionieren. Bekannte Songs sind im WhatsApp-Status kein Problem; Instagram, YouTube und Facebook schalten sie eventuell stumm.</translation>
    </message>
    <message>
        <source>The video is made without sound, with the photos changing on a beat. Add a popular song inside WhatsApp Status, Instagram or TikTok, where the songs are licensed.</source>
        <translation>Das Video wird ohne Ton erstellt, die Fotos wechseln im Takt. Füge einen bekannten Song direkt in WhatsApp Status, Instagram oder TikTok hinzu – dort sind die Songs lizenziert.</translation>
    </message>
    <message>
        <source>Beat speed</source>
        <translation>Beat-Tempo</translation>
    </message>
</context>
<context>
    <name>PhotosSection</name>
    <message>
        <source>1. Photos</source>
        <translation>1. Fotos</translation>
    </message>
    <message>
        <source>Took the first 100 photos; 1 more was left out.</source>
        <translation>Die ersten 100 Fotos wurden übernommen; 1 weiteres wurde weggelassen.</translation>
    </message>
    <message>
        <source>Took the first 100 photos; %1 more were left out.</source>
        <translation>Die ersten 100 Fotos wurden übernommen; %1 weitere wurden weggelassen.</translation>
    </message>
    <message>
        <source>Loading photos…</source>
        <translation>Fotos werden geladen…</translation>
    </message>
    <message>
        <source>Photos</source>
        <translation>Fotos</translation>
    </message>
    <message>
        <source>Move earlier</source>
        <translation>Nach vorne</translation>
    </message>
    <message>
        <source>Move later</source>
        <translation>Nach hinten</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Shuffle</source>
        <translation>Mischen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Pace</source>
        <translation>Tempo</translation>
    </message>
    <message>
        <source>Right-click a photo, or press and hold it, to add words on it, move it or remove it.</source>
        <translation>Klicke mit der rechten Maustaste auf ein Foto oder halte es gedrückt, um Text hinzuzufügen, es zu verschieben oder zu entfernen.</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
</context>
<context>
    <name>PreviewPane</name>
    <message>
        <source>Add photos to see your video here.</source>
        <translation>Füge Fotos hinzu, um dein Video hier zu sehen.</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Beat strip</source>
        <translation>Beat-Leiste</translation>
    </message>
    <message>
        <source>The preview could not be drawn: %1</source>
        <translation>Die Vorschau konnte nicht gezeichnet werden: %1</translation>
    </message>
</context>
<context>
    <name>ProjectAdapter</name>
    <message>
        <source>Add words on this photo…</source>
        <translation>Text auf diesem Foto hinzufügen…</translation>
    </message>
    <message>
        <source>Change the words…</source>
        <translation>Text ändern…</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Play %1</source>
        <translation>%1 abspielen</translation>
    </message>
    <message>
        <source>Pick photos</source>
        <translation>Fotos auswählen</translation>
    </message>
    <message>
        <source>Add more photos</source>
        <translation>Weitere Fotos hinzufügen</translation>
    </message>
    <message>
        <source>Auto picked %1 for you.</source>
        <translation>Automatisch gewählt: %1.</translation>
    </message>
    <message>
        <source>Using %1, which goes with %2.</source>
        <translation>Mit %1, passend zu %2.</translation>
    </message>
    <message>
        <source>Choose another song</source>
        <translation>Anderen Song auswählen</translation>
    </message>
    <message>
        <source>Choose a song file</source>
        <translation>Songdatei auswählen</translation>
    </message>
    <message>
        <source>Choose another video</source>
        <translation>Anderes Video auswählen</translation>
    </message>
    <message>
        <source>Choose a video</source>
        <translation>Video auswählen</translation>
    </message>
    <message>
        <source>Finding the beat…</source>
        <translation>Beat wird gesucht…</translation>
    </message>
    <message>
        <source>Beat found: %1 per minute</source>
        <translation>Beat gefunden: %1 pro Minute</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 · up to %2 seconds</source>
        <translation>%1 · bis zu %2 Sekunden</translation>
    </message>
    <message>
        <source>Making your video… %1%</source>
        <translation>Dein Video wird erstellt… %1 %</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Style&apos;s own</source>
        <translation>Vom Stil</translation>
    </message>
    <message>
        <source>Not saved: the copy can only go to a folder on this computer.</source>
        <translation>Nicht gespeichert: Die Kopie kann nur in einem Ordner auf diesem Computer gespeichert werden.</translation>
    </message>
    <message>
        <source>Not saved: %1.</source>
        <translation>Nicht gespeichert: %1.</translation>
    </message>
    <message>
        <source>Saved to %1</source>
        <translation>Gespeichert unter %1</translation>
    </message>
    <message>
        <source>Too many photos for %1: use up to %2, or pick a longer place</source>
        <translation>Zu viele Fotos für %1: Nimm höchstens %2 oder wähle einen Ort für längere Videos</translation>
    </message>
    <message>
        <source>Add photos first</source>
        <translation>Füge zuerst Fotos hinzu</translation>
    </message>
    <message>
        <source>The song “%1” could not be found.</source>
        <translation>Der Song „%1“ wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>My video</source>
        <translation>Mein Video</translation>
    </message>
    <message>
        <source>No steady beat found</source>
        <translation>Kein gleichmäßiger Takt gefunden</translation>
    </message>
    <message>
        <source>The sound of “%1” can&apos;t be played. The music stays as it was.</source>
        <translation>Der Ton von „%1“ lässt sich nicht abspielen. Die Musik bleibt, wie sie war.</translation>
    </message>
    <message>
        <source>“%1” can&apos;t be played as a song. The music stays as it was.</source>
        <translation>„%1“ lässt sich nicht als Song abspielen. Die Musik bleibt, wie sie war.</translation>
    </message>
    <message numerus="yes">
        <source>%n photos</source>
        <translation>
            <numerusform>%n Foto</numerusform>
            <numerusform>%n Fotos</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <comment>photos · seconds</comment>
        <translation>%1 · %2</translation>
    </message>
    <message numerus="yes">
        <source>%n seconds</source>
        <translation>
            <numerusform>%n Sekunde</numerusform>
            <numerusform>%n Sekunden</numerusform>
        </translation>
    </message>
    <message>
        <source>Drop photos to add them</source>
        <translation>Fotos hier ablegen, um sie hinzuzufügen</translation>
    </message>
    <message>
        <source>Drop to add the photos and use the video&apos;s sound</source>
        <translation>Hier ablegen, um die Fotos hinzuzufügen und den Ton des Videos zu verwenden</translation>
    </message>
    <message>
        <source>Drop the video to use its sound</source>
        <translation>Video hier ablegen, um seinen Ton zu verwenden</translation>
    </message>
    <message>
        <source>Drop to add the photos and use the song</source>
        <translation>Hier ablegen, um die Fotos hinzuzufügen und den Song zu verwenden</translation>
    </message>
    <message>
        <source>Drop the song to use it</source>
        <translation>Song hier ablegen, um ihn zu verwenden</translation>
    </message>
    <message>
        <source>“%1” is not there, so it was not taken in.</source>
        <translation>„%1“ ist nicht vorhanden und wurde daher nicht übernommen.</translation>
    </message>
    <message>
        <source>These files are not there, so they were not taken in: %1.</source>
        <translation>Diese Dateien sind nicht vorhanden und wurden daher nicht übernommen: %1.</translation>
    </message>
    <message numerus="yes">
        <source>%n photos could not be found: %1.</source>
        <translation>
            <numerusform>%n Foto wurde nicht gefunden: %1.</numerusform>
            <numerusform>%n Fotos wurden nicht gefunden: %1.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ProjectNotice</name>
    <message>
        <source>Look in a Folder…</source>
        <translation>In einem Ordner suchen…</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>QShortcut</name>
    <message>
        <source>Ctrl</source>
        <translation>Strg</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Umschalt</translation>
    </message>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>Entf</translation>
    </message>
</context>
<context>
    <name>ResultView</name>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Teilen</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Save a Copy…</source>
        <translation>Kopie speichern…</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Im Dateimanager zeigen</translation>
    </message>
    <message>
        <source>Open in Default Player</source>
        <translation>Im Standardplayer öffnen</translation>
    </message>
    <message>
        <source>Save a copy</source>
        <translation>Kopie speichern</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>MPEG-4 video</source>
        <translation>MPEG-4-Video</translation>
    </message>
    <message>
        <source>Your video is ready</source>
        <translation>Dein Video ist fertig</translation>
    </message>
    <message>
        <source>%1 is in %2</source>
        <translation>%1 liegt in %2</translation>
    </message>
    <message>
        <source>No file manager answered. The video is in %1.</source>
        <translation>Kein Dateimanager hat geantwortet. Das Video liegt in %1.</translation>
    </message>
    <message>
        <source>No video player answered. The video is in %1.</source>
        <translation>Kein Videoplayer hat geantwortet. Das Video liegt in %1.</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Request a feature</source>
        <translation>Funktion vorschlagen</translation>
    </message>
    <message>
        <source>About the music</source>
        <translation>Über die Musik</translation>
    </message>
    <message>
        <source>Every song in Our music was made by Pelmora. You may use it in any video, on any platform, including for business, with no credit needed.</source>
        <translation>Alle Songs in „Unsere Musik“ stammen von Pelmora. Du darfst sie in jedem Video und auf jeder Plattform verwenden, auch geschäftlich, ohne Quellenangabe.</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Datenschutz</translation>
    </message>
    <message>
        <source>Your photos and videos stay on this device. Sorvida has no account and sends nothing anywhere.</source>
        <translation>Deine Fotos und Videos bleiben auf diesem Gerät. Sorvida hat kein Konto und sendet nichts irgendwohin.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>SongInfo</name>
    <message>
        <source>Start the song at</source>
        <translation>Song beginnt bei</translation>
    </message>
</context>
<context>
    <name>Sorvida</name>
    <message>
        <source>WhatsApp Status</source>
        <translation>WhatsApp Status</translation>
    </message>
    <message>
        <source>Instagram Reel</source>
        <translation>Instagram Reel</translation>
    </message>
    <message>
        <source>Instagram Story</source>
        <translation>Instagram Story</translation>
    </message>
    <message>
        <source>TikTok</source>
        <translation>TikTok</translation>
    </message>
    <message>
        <source>YouTube Shorts</source>
        <translation>YouTube Shorts</translation>
    </message>
    <message>
        <source>Facebook Reel</source>
        <translation>Facebook Reel</translation>
    </message>
    <message>
        <source>Feed post</source>
        <translation>Feed-Beitrag</translation>
    </message>
    <message>
        <source>Square post</source>
        <translation>Quadratisch</translation>
    </message>
    <message>
        <source>YouTube / TV (wide)</source>
        <translation>YouTube / TV (breit)</translation>
    </message>
    <message>
        <source>Just save</source>
        <translation>Nur speichern</translation>
    </message>
    <message>
        <source>Tall 9:16</source>
        <translation>Hoch 9:16</translation>
    </message>
    <message>
        <source>Feed 4:5</source>
        <translation>Feed 4:5</translation>
    </message>
    <message>
        <source>Square 1:1</source>
        <translation>Quadrat 1:1</translation>
    </message>
    <message>
        <source>Wide 16:9</source>
        <translation>Breit 16:9</translation>
    </message>
    <message>
        <source>Choose Share, then Show in File Manager, and post it in WhatsApp as My status. To add a popular song, tap ♪ at the top in WhatsApp.</source>
        <translation>Wähle „Teilen“, dann „Im Dateimanager zeigen“, und poste es in WhatsApp als „Mein Status“. Für einen bekannten Song tippe in WhatsApp oben auf ♪.</translation>
    </message>
    <message>
        <source>Choose Share, then Show in File Manager, and upload it to Instagram as a Reel. Tap the music button there to add a trending song.</source>
        <translation>Wähle „Teilen“, dann „Im Dateimanager zeigen“, und lade es bei Instagram als Reel hoch. Tippe dort auf die Musik-Schaltfläche, um einen angesagten Song hinzuzufügen.</translation>
    </message>
    <message>
        <source>Choose Share, then Show in File Manager, and add it to your Instagram story. Add a song with the music sticker.</source>
        <translation>Wähle „Teilen“, dann „Im Dateimanager zeigen“, und füge es deiner Instagram-Story hinzu. Einen Song fügst du mit dem Musik-Sticker hinzu.</translation>
    </message>
    <message>
        <source>Choose Share, then Show in File Manager, and upload it to TikTok. Add a sound there if you like.</source>
        <translation>Wähle „Teilen“, dann „Im Dateimanager zeigen“, und lade es bei TikTok hoch. Dort kannst du auch einen Sound hinzufügen.</translation>
    </message>
    <message>
        <source>Choose Share, then Show in File Manager, and upload it to YouTube as a Short.</source>
        <translation>Wähle „Teilen“, dann „Im Dateimanager zeigen“, und lade es bei YouTube als Short hoch.</translation>
    </message>
    <message>
        <source>Choose Share, then Show in File Manager, and upload it to Facebook as a Reel.</source>
        <translation>Wähle „Teilen“, dann „Im Dateimanager zeigen“, und lade es bei Facebook als Reel hoch.</translation>
    </message>
    <message>
        <source>Choose Share to save a copy or show it in the file manager, then upload it where you post.</source>
        <translation>Wähle „Teilen“, um eine Kopie zu speichern oder sie im Dateimanager zu zeigen, und lade sie dort hoch, wo du postest.</translation>
    </message>
    <message>
        <source>Choose Share to save a copy or show it in the file manager, then upload it (Instagram, Facebook, LinkedIn).</source>
        <translation>Wähle „Teilen“, um eine Kopie zu speichern oder sie im Dateimanager zu zeigen, und lade sie dann hoch (Instagram, Facebook, LinkedIn).</translation>
    </message>
    <message>
        <source>It is kept in your Videos folder, in Sorvida. Upload it on YouTube, or choose Share, then Open in Default Player.</source>
        <translation>Es liegt in deinem Ordner „Videos“ unter „Sorvida“. Lade es bei YouTube hoch oder wähle „Teilen“, dann „Im Standardplayer öffnen“.</translation>
    </message>
    <message>
        <source>Saved videos are in your Videos folder, in Sorvida.</source>
        <translation>Gespeicherte Videos liegen in deinem Ordner „Videos“ unter „Sorvida“.</translation>
    </message>
    <message>
        <source>Slower</source>
        <translation>Langsamer</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Faster</source>
        <translation>Schneller</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Ohne</translation>
    </message>
    <message>
        <source>Vivid</source>
        <translation>Lebhaft</translation>
    </message>
    <message>
        <source>Warm</source>
        <translation>Warm</translation>
    </message>
    <message>
        <source>Cool</source>
        <translation>Kühl</translation>
    </message>
    <message>
        <source>Vintage</source>
        <translation>Vintage</translation>
    </message>
    <message>
        <source>Black &amp; White</source>
        <translation>Schwarzweiß</translation>
    </message>
    <message>
        <source>Film</source>
        <translation>Film</translation>
    </message>
    <message>
        <source>Dreamy Glow</source>
        <translation>Traumglanz</translation>
    </message>
    <message>
        <source>Light Leaks</source>
        <translation>Lichtlecks</translation>
    </message>
    <message>
        <source>Beat Pulse</source>
        <translation>Beat-Puls</translation>
    </message>
    <message>
        <source>Glitch</source>
        <translation>Glitch</translation>
    </message>
    <message>
        <source>Sparkles</source>
        <translation>Funkeln</translation>
    </message>
    <message>
        <source>Happy</source>
        <translation>Fröhlich</translation>
    </message>
    <message>
        <source>Romantic</source>
        <translation>Romantisch</translation>
    </message>
    <message>
        <source>Birthday</source>
        <translation>Geburtstag</translation>
    </message>
    <message>
        <source>Festive</source>
        <translation>Festlich</translation>
    </message>
    <message>
        <source>Travel</source>
        <translation>Reise</translation>
    </message>
    <message>
        <source>Party</source>
        <translation>Party</translation>
    </message>
    <message>
        <source>Calm</source>
        <translation>Ruhig</translation>
    </message>
    <message>
        <source>Devotional</source>
        <translation>Andächtig</translation>
    </message>
    <message>
        <source>Cinematic</source>
        <translation>Filmisch</translation>
    </message>
    <message>
        <source>Quick Cuts</source>
        <translation>Rasant</translation>
    </message>
    <message>
        <source>Our music</source>
        <translation>Unsere Musik</translation>
    </message>
    <message>
        <source>My music</source>
        <translation>Meine Musik</translation>
    </message>
    <message>
        <source>From a video</source>
        <translation>Aus einem Video</translation>
    </message>
    <message>
        <source>No music</source>
        <translation>Keine Musik</translation>
    </message>
    <message>
        <source>Pick some photos to start</source>
        <translation>Wähle ein paar Fotos aus, um zu beginnen</translation>
    </message>
    <message>
        <source>Bright, bouncy pop</source>
        <translation>Heller, hüpfender Pop</translation>
    </message>
    <message>
        <source>Tender piano and soft strings</source>
        <translation>Zartes Klavier und sanfte Streicher</translation>
    </message>
    <message>
        <source>Cheerful and full of smiles</source>
        <translation>Fröhlich und voller Lächeln</translation>
    </message>
    <message>
        <source>Bells, claps and celebration</source>
        <translation>Glocken, Klatschen und Feierstimmung</translation>
    </message>
    <message>
        <source>Easy acoustic groove</source>
        <translation>Lockerer Akustik-Groove</translation>
    </message>
    <message>
        <source>Four-on-the-floor dance</source>
        <translation>Tanzbarer Four-on-the-Floor-Beat</translation>
    </message>
    <message>
        <source>Gentle ambient calm</source>
        <translation>Sanfte, ruhige Klangflächen</translation>
    </message>
    <message>
        <source>Warm drone, bells and prayer</source>
        <translation>Warmer Bordunton, Glocken und Gebet</translation>
    </message>
    <message>
        <source>Sweeping strings and big drums</source>
        <translation>Weite Streicher und große Trommeln</translation>
    </message>
    <message>
        <source>Fast, punchy energy</source>
        <translation>Schnelle, kraftvolle Energie</translation>
    </message>
</context>
<context>
    <name>StyleSection</name>
    <message>
        <source>2. Style</source>
        <translation>2. Stil</translation>
    </message>
</context>
<context>
    <name>ThumbCell</name>
    <message>
        <source>Photo %1</source>
        <translation>Foto %1</translation>
    </message>
    <message>
        <source>Can&apos;t be shown</source>
        <translation>Kann nicht gezeigt werden</translation>
    </message>
</context>
<context>
    <name>WordsEditor</name>
    <message>
        <source>Words on this photo</source>
        <translation>Text auf diesem Foto</translation>
    </message>
    <message>
        <source>e.g. Goa, 2026</source>
        <translation>z. B. Goa, 2026</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>WordsSection</name>
    <message>
        <source>5. Words (optional)</source>
        <translation>5. Text (optional)</translation>
    </message>
    <message>
        <source>Title, e.g. Happy Birthday Zelvi</source>
        <translation>Titel, z. B. Alles Gute, Zelvi</translation>
    </message>
    <message>
        <source>End line, e.g. With love</source>
        <translation>Schlusszeile, z. B. In Liebe</translation>
    </message>
    <message>
        <source>Your name or @handle on every frame (optional)</source>
        <translation>Dein Name oder @Handle auf jedem Bild (optional)</translation>
    </message>
</context>
</TS>
