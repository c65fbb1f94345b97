<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>AboutView</name>
    <message>
        <source>About Sorvida</source>
        <translation>Acerca de Sorvida</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versión %1</translation>
    </message>
    <message>
        <source>Licence</source>
        <translation>Licencia</translation>
    </message>
    <message>
        <source>Sorvida is free software under the GNU General Public License, version 3 or later. Our songs, icons and screenshots are under Creative Commons Attribution 4.0.</source>
        <translation>Sorvida es software libre bajo la Licencia Pública General de GNU, versión 3 o posterior. Nuestras canciones, iconos y capturas de pantalla están bajo Creative Commons Atribución 4.0.</translation>
    </message>
    <message>
        <source>Credits</source>
        <translation>Créditos</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Made with Qt, FFmpeg, libvips, Pango and Cairo, each under its own free licence. The fonts are Inter and Dancing Script, with Noto Color Emoji, Noto Sans CJK, Noto Sans Arabic, Noto Sans Hebrew, Noto Sans Devanagari and the other Noto Sans fonts for emoji and every script, all under the SIL Open Font License 1.1 (OFL-1.1). Every song in Our music was made by Pelmora.</source>
        <translation>Hecho con Qt, FFmpeg, libvips, Pango y Cairo, cada uno con su propia licencia libre. Las fuentes son Inter y Dancing Script, junto con Noto Color Emoji, Noto Sans CJK, Noto Sans Arabic, Noto Sans Hebrew, Noto Sans Devanagari y las demás fuentes Noto Sans para los emoji y todas las escrituras, todas con la SIL Open Font License 1.1 (OFL-1.1). Todas las canciones de Nuestra música son de Pelmora.</translation>
    </message>
</context>
<context>
    <name>CloseQuestion</name>
    <message>
        <source>Close without making the video?</source>
        <translation>¿Cerrar sin crear el vídeo?</translation>
    </message>
    <message>
        <source>The words you wrote will not be kept.</source>
        <translation>Se perderán los textos que escribiste.</translation>
    </message>
    <message>
        <source>The video being made will be stopped.</source>
        <translation>Se detendrá el vídeo que se está creando.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Close without saving?</source>
        <translation>¿Cerrar sin guardar?</translation>
    </message>
    <message>
        <source>Your changes to “%1” will not be kept.</source>
        <translation>Los cambios en «%1» no se conservarán.</translation>
    </message>
    <message numerus="yes">
        <source>The %n photos you picked and what you chose for them will not be kept.</source>
        <translation>
            <numerusform>Se perderán la foto que elegiste y todo lo que elegiste para ella.</numerusform>
            <numerusform>Se perderán las %n fotos que elegiste y todo lo que elegiste para ellas.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DestinationSection</name>
    <message>
        <source>4. Where will you post it?</source>
        <translation>4. ¿Dónde lo vas a publicar?</translation>
    </message>
</context>
<context>
    <name>EdgeFades</name>
    <message>
        <source>Scroll back</source>
        <translation>Desplazar hacia atrás</translation>
    </message>
    <message>
        <source>Scroll on</source>
        <translation>Desplazar hacia adelante</translation>
    </message>
</context>
<context>
    <name>EffectSection</name>
    <message>
        <source>Effect</source>
        <translation>Efecto</translation>
    </message>
</context>
<context>
    <name>ErrorWords</name>
    <message>
        <source>there is not enough memory</source>
        <translation>no hay memoria suficiente</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>no es un archivo normal</translation>
    </message>
    <message>
        <source>it is too large</source>
        <translation>es demasiado grande</translation>
    </message>
    <message>
        <source>it has no sound</source>
        <translation>no tiene sonido</translation>
    </message>
    <message>
        <source>it is not a supported file</source>
        <translation>no es un tipo de archivo compatible</translation>
    </message>
    <message>
        <source>it was stopped before the end</source>
        <translation>se detuvo antes del final</translation>
    </message>
    <message>
        <source>it was not found</source>
        <translation>no se encontró</translation>
    </message>
    <message>
        <source>permission was denied</source>
        <translation>se denegó el permiso</translation>
    </message>
    <message>
        <source>the disk is read-only</source>
        <translation>el disco es de solo lectura</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>el disco está lleno</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es una carpeta</translation>
    </message>
    <message>
        <source>the disk could not be written to</source>
        <translation>no se pudo escribir en el disco</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>something went wrong</source>
        <translation>algo salió mal</translation>
    </message>
    <message>
        <source>“%1” was made by a newer version of Sorvida. Update Sorvida to open it.</source>
        <translation>«%1» se creó con una versión más reciente de Sorvida. Actualiza Sorvida para abrirlo.</translation>
    </message>
    <message>
        <source>“%1” is not a Sorvida project, or it is damaged.</source>
        <translation>«%1» no es un proyecto de Sorvida o está dañado.</translation>
    </message>
    <message>
        <source>“%1” could not be saved: one of its files has a name that cannot be written.</source>
        <translation>No se pudo guardar «%1»: el nombre de uno de sus archivos no se puede escribir.</translation>
    </message>
    <message>
        <source>The copy of “%1” was removed while the video was being made</source>
        <translation>La copia de «%1» se eliminó mientras se creaba el video</translation>
    </message>
    <message>
        <source>“%1” could not be read</source>
        <translation>no se pudo leer «%1»</translation>
    </message>
    <message>
        <source>“%1” could not be opened</source>
        <translation>no se pudo abrir «%1»</translation>
    </message>
    <message>
        <source>“%1” could not be written</source>
        <translation>no se pudo escribir «%1»</translation>
    </message>
    <message>
        <source>“%1” is the video itself</source>
        <translation>«%1» es el propio video</translation>
    </message>
    <message>
        <source>“%1” is read-only</source>
        <translation>«%1» es de solo lectura</translation>
    </message>
    <message>
        <source>“%1” is not a regular file</source>
        <translation>«%1» no es un archivo normal</translation>
    </message>
    <message>
        <source>“%1” is one of the files the video is made from</source>
        <translation>«%1» es uno de los archivos con los que se crea el video</translation>
    </message>
    <message>
        <source>the name is empty</source>
        <translation>el nombre está vacío</translation>
    </message>
    <message>
        <source>“%1” cannot be used</source>
        <translation>no se puede usar «%1»</translation>
    </message>
    <message>
        <source>“%1” could not be saved</source>
        <translation>no se pudo guardar «%1»</translation>
    </message>
    <message>
        <source>“%1” could not be copied</source>
        <translation>no se pudo copiar «%1»</translation>
    </message>
    <message>
        <source>could not write to “%1”</source>
        <translation>no se pudo escribir en «%1»</translation>
    </message>
    <message>
        <source>could not make a working folder in “%1”</source>
        <translation>no se pudo crear una carpeta de trabajo en «%1»</translation>
    </message>
    <message>
        <source>The sound of “%1” could not be read.</source>
        <translation>No se pudo leer el sonido de «%1».</translation>
    </message>
    <message>
        <source>The sound of “%1” could not be read: %2.</source>
        <translation>No se pudo leer el sonido de «%1»: %2.</translation>
    </message>
    <message>
        <source>That video has no sound to use.</source>
        <translation>Ese video no tiene sonido que usar.</translation>
    </message>
    <message>
        <source>The video could not be made: %1.</source>
        <translation>No se pudo crear el video: %1.</translation>
    </message>
    <message>
        <source>Your photos could not be taken in: %1.</source>
        <translation>No se pudieron agregar tus fotos: %1.</translation>
    </message>
    <message>
        <source>Your song could not be used: %1.</source>
        <translation>No se pudo usar tu canción: %1.</translation>
    </message>
    <message>
        <source>Your video could not be used: %1.</source>
        <translation>No se pudo usar tu video: %1.</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>&amp;Add Photos…</source>
        <translation>&amp;Agregar fotos…</translation>
    </message>
    <message>
        <source>&amp;New Window</source>
        <translation>&amp;Nueva ventana</translation>
    </message>
    <message>
        <source>&amp;Settings…</source>
        <translation>&amp;Configuración…</translation>
    </message>
    <message>
        <source>&amp;Close Window</source>
        <translation>Cerrar &amp;ventana</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Ay&amp;uda</translation>
    </message>
    <message>
        <source>&amp;About Sorvida</source>
        <translation>&amp;Acerca de Sorvida</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Sin título</translation>
    </message>
    <message>
        <source>&amp;Open Project…</source>
        <translation>A&amp;brir proyecto…</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>Abrir &amp;reciente</translation>
    </message>
    <message>
        <source>&amp;Save Project</source>
        <translation>&amp;Guardar proyecto</translation>
    </message>
    <message>
        <source>Save Project &amp;As…</source>
        <translation>Guardar proyecto &amp;como…</translation>
    </message>
    <message>
        <source>Open a project</source>
        <translation>Abrir un proyecto</translation>
    </message>
    <message>
        <source>Sorvida projects</source>
        <translation>Proyectos de Sorvida</translation>
    </message>
    <message>
        <source>Save the project</source>
        <translation>Guardar el proyecto</translation>
    </message>
    <message>
        <source>Look for the missing files in a folder</source>
        <translation>Buscar los archivos que faltan en una carpeta</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Editar</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Deshacer</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rehacer</translation>
    </message>
</context>
<context>
    <name>MainView</name>
    <message>
        <source>Pick photos</source>
        <translation>Elegir fotos</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Imágenes</translation>
    </message>
    <message>
        <source>Choose a song file</source>
        <translation>Elegir un archivo de canción</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>Todos los archivos</translation>
    </message>
    <message>
        <source>Choose a video</source>
        <translation>Elegir un video</translation>
    </message>
    <message>
        <source>Videos</source>
        <translation>Videos</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Page</source>
        <comment>the scroll bar of the window&apos;s page</comment>
        <translation>Página</translation>
    </message>
</context>
<context>
    <name>MakeBlock</name>
    <message>
        <source>Make video</source>
        <translation>Crear video</translation>
    </message>
    <message>
        <source>Photos that can&apos;t be shown: %1. The video will have a plain colour in their place.</source>
        <translation>Fotos que no se pueden mostrar: %1. En su lugar, el video tendrá un color liso.</translation>
    </message>
</context>
<context>
    <name>MakingOverlay</name>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>MusicSection</name>
    <message>
        <source>3. Music</source>
        <translation>3. Música</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>Música</translation>
    </message>
    <message>
        <source>Choose another song</source>
        <translation>Elegir otra canción</translation>
    </message>
    <message>
        <source>All our songs are free to post anywhere, including Instagram, YouTube and Facebook.</source>
        <translation>Todas nuestras canciones se pueden publicar en cualquier lugar, incluidos Instagram, YouTube y Facebook.</translation>
    </message>
    <message>
        <source>Songs from Spotify, Apple Music, JioSaavn and other streaming apps are locked by those apps, so they cannot be used here. Song files (MP3, M4A) work. Popular songs are fine on WhatsApp Status; Instagram, YouTube and Facebook may mute them.</source>
        <translation>Las canciones de Spotify, Apple Music, JioSaavn y otras apps de streaming están bloqueadas por esas apps, así que no se pueden usar aquí. Los archivos de canciones (MP3, M4A) sí funcionan. Las canciones populares no dan problemas en los estados de WhatsApp; Instagram, YouTube y Facebook podrían silenciarlas.</translation>
    </message>
    <message>
        <source>The video is made without sound, with the photos changing on a beat. Add a popular song inside WhatsApp Status, Instagram or TikTok, where the songs are licensed.</source>
        <translation>El video se crea sin sonido, con las fotos cambiando al ritmo. Agrega una canción popular dentro de los estados de WhatsApp, Instagram o TikTok, donde las canciones tienen licencia.</translation>
    </message>
    <message>
        <source>Beat speed</source>
        <translation>Velocidad del ritmo</translation>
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
        <translation>Se tomaron las primeras 100 fotos; se omitió 1 más.</translation>
    </message>
    <message>
        <source>Took the first 100 photos; %1 more were left out.</source>
        <translation>Se tomaron las primeras 100 fotos; se omitieron %1 más.</translation>
    </message>
    <message>
        <source>Loading photos…</source>
        <translation>Cargando fotos…</translation>
    </message>
    <message>
        <source>Photos</source>
        <translation>Fotos</translation>
    </message>
    <message>
        <source>Move earlier</source>
        <translation>Mover antes</translation>
    </message>
    <message>
        <source>Move later</source>
        <translation>Mover después</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Shuffle</source>
        <translation>Mezclar</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Quitar todas</translation>
    </message>
    <message>
        <source>Pace</source>
        <translation>Ritmo</translation>
    </message>
    <message>
        <source>Right-click a photo, or press and hold it, to add words on it, move it or remove it.</source>
        <translation>Haz clic derecho en una foto, o mantenla presionada, para ponerle texto, moverla o quitarla.</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 de %2</translation>
    </message>
</context>
<context>
    <name>PreviewPane</name>
    <message>
        <source>Add photos to see your video here.</source>
        <translation>Añade fotos para ver tu vídeo aquí.</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>Beat strip</source>
        <translation>Tira de ritmo</translation>
    </message>
    <message>
        <source>The preview could not be drawn: %1</source>
        <translation>No se pudo dibujar la vista previa: %1</translation>
    </message>
</context>
<context>
    <name>ProjectAdapter</name>
    <message>
        <source>Add words on this photo…</source>
        <translation>Agregar texto a esta foto…</translation>
    </message>
    <message>
        <source>Change the words…</source>
        <translation>Cambiar el texto…</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Play %1</source>
        <translation>Reproducir %1</translation>
    </message>
    <message>
        <source>Pick photos</source>
        <translation>Elegir fotos</translation>
    </message>
    <message>
        <source>Add more photos</source>
        <translation>Agregar más fotos</translation>
    </message>
    <message>
        <source>Auto picked %1 for you.</source>
        <translation>Elegimos %1 automáticamente para ti.</translation>
    </message>
    <message>
        <source>Using %1, which goes with %2.</source>
        <translation>Usando %1, que combina con %2.</translation>
    </message>
    <message>
        <source>Choose another song</source>
        <translation>Elegir otra canción</translation>
    </message>
    <message>
        <source>Choose a song file</source>
        <translation>Elegir un archivo de canción</translation>
    </message>
    <message>
        <source>Choose another video</source>
        <translation>Elegir otro video</translation>
    </message>
    <message>
        <source>Choose a video</source>
        <translation>Elegir un video</translation>
    </message>
    <message>
        <source>Finding the beat…</source>
        <translation>Buscando el ritmo…</translation>
    </message>
    <message>
        <source>Beat found: %1 per minute</source>
        <translation>Ritmo detectado: %1 por minuto</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 · up to %2 seconds</source>
        <translation>%1 · hasta %2 segundos</translation>
    </message>
    <message>
        <source>Making your video… %1%</source>
        <translation>Creando tu video… %1 %</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Automático</translation>
    </message>
    <message>
        <source>Style&apos;s own</source>
        <translation>El del estilo</translation>
    </message>
    <message>
        <source>Not saved: the copy can only go to a folder on this computer.</source>
        <translation>No se guardó: la copia solo puede ir a una carpeta de esta computadora.</translation>
    </message>
    <message>
        <source>Not saved: %1.</source>
        <translation>No se guardó: %1.</translation>
    </message>
    <message>
        <source>Saved to %1</source>
        <translation>Guardado en %1</translation>
    </message>
    <message>
        <source>Too many photos for %1: use up to %2, or pick a longer place</source>
        <translation>Demasiadas fotos para %1: usa hasta %2 o elige un lugar que admita videos más largos</translation>
    </message>
    <message>
        <source>Add photos first</source>
        <translation>Primero agrega fotos</translation>
    </message>
    <message>
        <source>The song “%1” could not be found.</source>
        <translation>No se encontró la canción «%1».</translation>
    </message>
    <message>
        <source>My video</source>
        <translation>Mi vídeo</translation>
    </message>
    <message>
        <source>No steady beat found</source>
        <translation>No se encontró un ritmo constante</translation>
    </message>
    <message>
        <source>The sound of “%1” can&apos;t be played. The music stays as it was.</source>
        <translation>El sonido de «%1» no se puede reproducir. La música sigue como estaba.</translation>
    </message>
    <message>
        <source>“%1” can&apos;t be played as a song. The music stays as it was.</source>
        <translation>«%1» no se puede reproducir como canción. La música sigue como estaba.</translation>
    </message>
    <message numerus="yes">
        <source>%n photos</source>
        <translation>
            <numerusform>%n foto</numerusform>
            <numerusform>%n fotos</numerusform>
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
            <numerusform>%n segundo</numerusform>
            <numerusform>%n segundos</numerusform>
        </translation>
    </message>
    <message>
        <source>Drop photos to add them</source>
        <translation>Suelta las fotos para agregarlas</translation>
    </message>
    <message>
        <source>Drop to add the photos and use the video&apos;s sound</source>
        <translation>Suelta aquí para agregar las fotos y usar el sonido del video</translation>
    </message>
    <message>
        <source>Drop the video to use its sound</source>
        <translation>Suelta el video para usar su sonido</translation>
    </message>
    <message>
        <source>Drop to add the photos and use the song</source>
        <translation>Suelta aquí para agregar las fotos y usar la canción</translation>
    </message>
    <message>
        <source>Drop the song to use it</source>
        <translation>Suelta la canción para usarla</translation>
    </message>
    <message>
        <source>“%1” is not there, so it was not taken in.</source>
        <translation>«%1» no existe, así que no se agregó.</translation>
    </message>
    <message>
        <source>These files are not there, so they were not taken in: %1.</source>
        <translation>Estos archivos no existen, así que no se agregaron: %1.</translation>
    </message>
    <message numerus="yes">
        <source>%n photos could not be found: %1.</source>
        <translation>
            <numerusform>No se encontró %n foto: %1.</numerusform>
            <numerusform>No se encontraron %n fotos: %1.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ProjectNotice</name>
    <message>
        <source>Look in a Folder…</source>
        <translation>Buscar en una carpeta…</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>QShortcut</name>
    <message>
        <source>Ctrl</source>
        <translation>Ctrl</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Mayús</translation>
    </message>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Intro</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Izquierda</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Derecha</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>Supr</translation>
    </message>
</context>
<context>
    <name>ResultView</name>
    <message>
        <source>Pause</source>
        <translation>Pausar</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Posición</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Compartir</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Save a Copy…</source>
        <translation>Guardar una copia…</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Mostrar en el administrador de archivos</translation>
    </message>
    <message>
        <source>Open in Default Player</source>
        <translation>Abrir en el reproductor predeterminado</translation>
    </message>
    <message>
        <source>Save a copy</source>
        <translation>Guardar una copia</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>MPEG-4 video</source>
        <translation>Video MPEG-4</translation>
    </message>
    <message>
        <source>Your video is ready</source>
        <translation>Tu vídeo está listo</translation>
    </message>
    <message>
        <source>%1 is in %2</source>
        <translation>%1 está en %2</translation>
    </message>
    <message>
        <source>No file manager answered. The video is in %1.</source>
        <translation>Ningún gestor de archivos respondió. El vídeo está en %1.</translation>
    </message>
    <message>
        <source>No video player answered. The video is in %1.</source>
        <translation>Ningún reproductor de vídeo respondió. El vídeo está en %1.</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Settings</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Request a feature</source>
        <translation>Sugerir una función</translation>
    </message>
    <message>
        <source>About the music</source>
        <translation>Acerca de la música</translation>
    </message>
    <message>
        <source>Every song in Our music was made by Pelmora. You may use it in any video, on any platform, including for business, with no credit needed.</source>
        <translation>Todas las canciones de Nuestra música son de Pelmora. Puedes usarlas en cualquier video y en cualquier plataforma, incluso con fines comerciales, sin necesidad de dar crédito.</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Privacidad</translation>
    </message>
    <message>
        <source>Your photos and videos stay on this device. Sorvida has no account and sends nothing anywhere.</source>
        <translation>Tus fotos y videos se quedan en este dispositivo. Sorvida no tiene cuentas y no envía nada a ningún lado.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>SongInfo</name>
    <message>
        <source>Start the song at</source>
        <translation>Empezar la canción en</translation>
    </message>
</context>
<context>
    <name>Sorvida</name>
    <message>
        <source>WhatsApp Status</source>
        <translation>Estado de WhatsApp</translation>
    </message>
    <message>
        <source>Instagram Reel</source>
        <translation>Reel de Instagram</translation>
    </message>
    <message>
        <source>Instagram Story</source>
        <translation>Historia de Instagram</translation>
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
        <translation>Reel de Facebook</translation>
    </message>
    <message>
        <source>Feed post</source>
        <translation>Post en el feed</translation>
    </message>
    <message>
        <source>Square post</source>
        <translation>Post cuadrado</translation>
    </message>
    <message>
        <source>YouTube / TV (wide)</source>
        <translation>YouTube / TV (ancho)</translation>
    </message>
    <message>
        <source>Just save</source>
        <translation>Solo guardar</translation>
    </message>
    <message>
        <source>Tall 9:16</source>
        <translation>Vertical 9:16</translation>
    </message>
    <message>
        <source>Feed 4:5</source>
        <translation>Feed 4:5</translation>
    </message>
    <message>
        <source>Square 1:1</source>
        <translation>Cuadrado 1:1</translation>
    </message>
    <message>
        <source>Wide 16:9</source>
        <translation>Horizontal 16:9</translation>
    </message>
    <message>
        <source>Choose Share, then Show in File Manager, and post it in WhatsApp as My status. To add a popular song, tap ♪ at the top in WhatsApp.</source>
        <translation>Elige Compartir y luego Mostrar en el administrador de archivos, y publícalo en WhatsApp como Mi estado. Para agregar una canción popular, toca ♪ arriba en WhatsApp.</translation>
    </message>
    <message>
        <source>Choose Share, then Show in File Manager, and upload it to Instagram as a Reel. Tap the music button there to add a trending song.</source>
        <translation>Elige Compartir y luego Mostrar en el administrador de archivos, y súbelo a Instagram como Reel. Ahí toca el botón de música para agregar una canción de moda.</translation>
    </message>
    <message>
        <source>Choose Share, then Show in File Manager, and add it to your Instagram story. Add a song with the music sticker.</source>
        <translation>Elige Compartir y luego Mostrar en el administrador de archivos, y agrégalo a tu historia de Instagram. Agrega una canción con el sticker de música.</translation>
    </message>
    <message>
        <source>Choose Share, then Show in File Manager, and upload it to TikTok. Add a sound there if you like.</source>
        <translation>Elige Compartir y luego Mostrar en el administrador de archivos, y súbelo a TikTok. Ahí puedes agregar un sonido si quieres.</translation>
    </message>
    <message>
        <source>Choose Share, then Show in File Manager, and upload it to YouTube as a Short.</source>
        <translation>Elige Compartir y luego Mostrar en el administrador de archivos, y súbelo a YouTube como Short.</translation>
    </message>
    <message>
        <source>Choose Share, then Show in File Manager, and upload it to Facebook as a Reel.</source>
        <translation>Elige Compartir y luego Mostrar en el administrador de archivos, y súbelo a Facebook como Reel.</translation>
    </message>
    <message>
        <source>Choose Share to save a copy or show it in the file manager, then upload it where you post.</source>
        <translation>Elige Compartir para guardar una copia o mostrarlo en el administrador de archivos, y luego súbelo donde publicas.</translation>
    </message>
    <message>
        <source>Choose Share to save a copy or show it in the file manager, then upload it (Instagram, Facebook, LinkedIn).</source>
        <translation>Elige Compartir para guardar una copia o mostrarlo en el administrador de archivos, y luego súbelo (Instagram, Facebook, LinkedIn).</translation>
    </message>
    <message>
        <source>It is kept in your Videos folder, in Sorvida. Upload it on YouTube, or choose Share, then Open in Default Player.</source>
        <translation>Se guarda en tu carpeta Videos, dentro de Sorvida. Súbelo a YouTube, o elige Compartir y luego Abrir en el reproductor predeterminado.</translation>
    </message>
    <message>
        <source>Saved videos are in your Videos folder, in Sorvida.</source>
        <translation>Los videos guardados están en tu carpeta Videos, dentro de Sorvida.</translation>
    </message>
    <message>
        <source>Slower</source>
        <translation>Más lento</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Faster</source>
        <translation>Más rápido</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Ninguno</translation>
    </message>
    <message>
        <source>Vivid</source>
        <translation>Vívido</translation>
    </message>
    <message>
        <source>Warm</source>
        <translation>Cálido</translation>
    </message>
    <message>
        <source>Cool</source>
        <translation>Frío</translation>
    </message>
    <message>
        <source>Vintage</source>
        <translation>Vintage</translation>
    </message>
    <message>
        <source>Black &amp; White</source>
        <translation>Monocromo</translation>
    </message>
    <message>
        <source>Film</source>
        <translation>Película</translation>
    </message>
    <message>
        <source>Dreamy Glow</source>
        <translation>Ensueño</translation>
    </message>
    <message>
        <source>Light Leaks</source>
        <translation>Fugas de luz</translation>
    </message>
    <message>
        <source>Beat Pulse</source>
        <translation>Pulso al ritmo</translation>
    </message>
    <message>
        <source>Glitch</source>
        <translation>Glitch</translation>
    </message>
    <message>
        <source>Sparkles</source>
        <translation>Destellos</translation>
    </message>
    <message>
        <source>Happy</source>
        <translation>Alegre</translation>
    </message>
    <message>
        <source>Romantic</source>
        <translation>Romántico</translation>
    </message>
    <message>
        <source>Birthday</source>
        <translation>Cumpleaños</translation>
    </message>
    <message>
        <source>Festive</source>
        <translation>Festivo</translation>
    </message>
    <message>
        <source>Travel</source>
        <translation>Viaje</translation>
    </message>
    <message>
        <source>Party</source>
        <translation>Fiesta</translation>
    </message>
    <message>
        <source>Calm</source>
        <translation>Tranquilo</translation>
    </message>
    <message>
        <source>Devotional</source>
        <translation>Devocional</translation>
    </message>
    <message>
        <source>Cinematic</source>
        <translation>De cine</translation>
    </message>
    <message>
        <source>Quick Cuts</source>
        <translation>Dinámico</translation>
    </message>
    <message>
        <source>Our music</source>
        <translation>Nuestra música</translation>
    </message>
    <message>
        <source>My music</source>
        <translation>Mi música</translation>
    </message>
    <message>
        <source>From a video</source>
        <translation>De un video</translation>
    </message>
    <message>
        <source>No music</source>
        <translation>Sin música</translation>
    </message>
    <message>
        <source>Pick some photos to start</source>
        <translation>Elige algunas fotos para empezar</translation>
    </message>
    <message>
        <source>Bright, bouncy pop</source>
        <translation>Pop alegre y saltarín</translation>
    </message>
    <message>
        <source>Tender piano and soft strings</source>
        <translation>Piano tierno y cuerdas suaves</translation>
    </message>
    <message>
        <source>Cheerful and full of smiles</source>
        <translation>Alegre y lleno de sonrisas</translation>
    </message>
    <message>
        <source>Bells, claps and celebration</source>
        <translation>Campanas, palmas y celebración</translation>
    </message>
    <message>
        <source>Easy acoustic groove</source>
        <translation>Ritmo acústico relajado</translation>
    </message>
    <message>
        <source>Four-on-the-floor dance</source>
        <translation>Baile de bombo a negras</translation>
    </message>
    <message>
        <source>Gentle ambient calm</source>
        <translation>Calma ambiental suave</translation>
    </message>
    <message>
        <source>Warm drone, bells and prayer</source>
        <translation>Bordón cálido, campanas y oración</translation>
    </message>
    <message>
        <source>Sweeping strings and big drums</source>
        <translation>Cuerdas envolventes y grandes tambores</translation>
    </message>
    <message>
        <source>Fast, punchy energy</source>
        <translation>Energía rápida y contundente</translation>
    </message>
</context>
<context>
    <name>StyleSection</name>
    <message>
        <source>2. Style</source>
        <translation>2. Estilo</translation>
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
        <translation>No se puede mostrar</translation>
    </message>
</context>
<context>
    <name>WordsEditor</name>
    <message>
        <source>Words on this photo</source>
        <translation>Texto en esta foto</translation>
    </message>
    <message>
        <source>e.g. Goa, 2026</source>
        <translation>p. ej., Goa, 2026</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>WordsSection</name>
    <message>
        <source>5. Words (optional)</source>
        <translation>5. Texto (opcional)</translation>
    </message>
    <message>
        <source>Title, e.g. Happy Birthday Zelvi</source>
        <translation>Título, p. ej., Feliz cumpleaños, Zelvi</translation>
    </message>
    <message>
        <source>End line, e.g. With love</source>
        <translation>Línea final, p. ej., Con cariño</translation>
    </message>
    <message>
        <source>Your name or @handle on every frame (optional)</source>
        <translation>Tu nombre o @usuario en cada fotograma (opcional)</translation>
    </message>
</context>
</TS>
