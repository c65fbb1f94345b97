<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>AboutView</name>
    <message>
        <source>About Sorvida</source>
        <translation>Sobre o Sorvida</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versão %1</translation>
    </message>
    <message>
        <source>Licence</source>
        <translation>Licença</translation>
    </message>
    <message>
        <source>Sorvida is free software under the GNU General Public License, version 3 or later. Our songs, icons and screenshots are under Creative Commons Attribution 4.0.</source>
        <translation>Sorvida é software livre sob a Licença Pública Geral GNU, versão 3 ou posterior. Nossas músicas, ícones e capturas de tela estão sob a Creative Commons Atribuição 4.0.</translation>
    </message>
    <message>
        <source>Credits</source>
        <translation>Créditos</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Made with Qt, FFmpeg, libvips, Pango and Cairo, each under its own free licence. The fonts are Inter and Dancing Script, with Noto Color Emoji, Noto Sans CJK, Noto Sans Arabic, Noto Sans Hebrew, Noto Sans Devanagari and the other Noto Sans fonts for emoji and every script, all under the SIL Open Font License 1.1 (OFL-1.1). Every song in Our music was made by Pelmora.</source>
        <translation>Feito com Qt, FFmpeg, libvips, Pango e Cairo, cada um sob sua própria licença livre. As fontes são Inter e Dancing Script, com Noto Color Emoji, Noto Sans CJK, Noto Sans Arabic, Noto Sans Hebrew, Noto Sans Devanagari e as demais fontes Noto Sans para emoji e todas as escritas, todas sob a SIL Open Font License 1.1 (OFL-1.1). Todas as músicas de Nossas músicas foram feitas pela Pelmora.</translation>
    </message>
</context>
<context>
    <name>CloseQuestion</name>
    <message>
        <source>Close without making the video?</source>
        <translation>Fechar sem criar o vídeo?</translation>
    </message>
    <message>
        <source>The words you wrote will not be kept.</source>
        <translation>Os textos que você escreveu serão perdidos.</translation>
    </message>
    <message>
        <source>The video being made will be stopped.</source>
        <translation>O vídeo que está sendo criado será interrompido.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Close without saving?</source>
        <translation>Fechar sem salvar?</translation>
    </message>
    <message>
        <source>Your changes to “%1” will not be kept.</source>
        <translation>Suas alterações em “%1” não serão mantidas.</translation>
    </message>
    <message numerus="yes">
        <source>The %n photos you picked and what you chose for them will not be kept.</source>
        <translation>
            <numerusform>A foto que você escolheu e tudo o que você escolheu para ela serão perdidos.</numerusform>
            <numerusform>As %n fotos que você escolheu e tudo o que você escolheu para elas serão perdidos.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DestinationSection</name>
    <message>
        <source>4. Where will you post it?</source>
        <translation>4. Onde você vai postar?</translation>
    </message>
</context>
<context>
    <name>EdgeFades</name>
    <message>
        <source>Scroll back</source>
        <translation>Rolar para trás</translation>
    </message>
    <message>
        <source>Scroll on</source>
        <translation>Rolar para frente</translation>
    </message>
</context>
<context>
    <name>EffectSection</name>
    <message>
        <source>Effect</source>
        <translation>Efeito</translation>
    </message>
</context>
<context>
    <name>ErrorWords</name>
    <message>
        <source>there is not enough memory</source>
        <translation>não há memória suficiente</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>não é um arquivo comum</translation>
    </message>
    <message>
        <source>it is too large</source>
        <translation>é grande demais</translation>
    </message>
    <message>
        <source>it has no sound</source>
        <translation>não tem som</translation>
    </message>
    <message>
        <source>it is not a supported file</source>
        <translation>não é um tipo de arquivo compatível</translation>
    </message>
    <message>
        <source>it was stopped before the end</source>
        <translation>foi interrompido antes do fim</translation>
    </message>
    <message>
        <source>it was not found</source>
        <translation>não foi encontrado</translation>
    </message>
    <message>
        <source>permission was denied</source>
        <translation>a permissão foi negada</translation>
    </message>
    <message>
        <source>the disk is read-only</source>
        <translation>o disco é somente leitura</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>o disco está cheio</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>é uma pasta</translation>
    </message>
    <message>
        <source>the disk could not be written to</source>
        <translation>não foi possível gravar no disco</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>something went wrong</source>
        <translation>algo deu errado</translation>
    </message>
    <message>
        <source>“%1” was made by a newer version of Sorvida. Update Sorvida to open it.</source>
        <translation>“%1” foi criado com uma versão mais nova do Sorvida. Atualize o Sorvida para abri-lo.</translation>
    </message>
    <message>
        <source>“%1” is not a Sorvida project, or it is damaged.</source>
        <translation>“%1” não é um projeto do Sorvida ou está danificado.</translation>
    </message>
    <message>
        <source>“%1” could not be saved: one of its files has a name that cannot be written.</source>
        <translation>Não foi possível salvar “%1”: o nome de um dos arquivos não pode ser gravado.</translation>
    </message>
    <message>
        <source>The copy of “%1” was removed while the video was being made</source>
        <translation>A cópia de “%1” foi removida enquanto o vídeo era criado</translation>
    </message>
    <message>
        <source>“%1” could not be read</source>
        <translation>não foi possível ler “%1”</translation>
    </message>
    <message>
        <source>“%1” could not be opened</source>
        <translation>não foi possível abrir “%1”</translation>
    </message>
    <message>
        <source>“%1” could not be written</source>
        <translation>não foi possível gravar “%1”</translation>
    </message>
    <message>
        <source>“%1” is the video itself</source>
        <translation>“%1” é o próprio vídeo</translation>
    </message>
    <message>
        <source>“%1” is read-only</source>
        <translation>“%1” é somente leitura</translation>
    </message>
    <message>
        <source>“%1” is not a regular file</source>
        <translation>“%1” não é um arquivo comum</translation>
    </message>
    <message>
        <source>“%1” is one of the files the video is made from</source>
        <translation>“%1” é um dos arquivos usados para criar o vídeo</translation>
    </message>
    <message>
        <source>the name is empty</source>
        <translation>o nome está vazio</translation>
    </message>
    <message>
        <source>“%1” cannot be used</source>
        <translation>não é possível usar “%1”</translation>
    </message>
    <message>
        <source>“%1” could not be saved</source>
        <translation>não foi possível salvar “%1”</translation>
    </message>
    <message>
        <source>“%1” could not be copied</source>
        <translation>não foi possível copiar “%1”</translation>
    </message>
    <message>
        <source>could not write to “%1”</source>
        <translation>não foi possível gravar em “%1”</translation>
    </message>
    <message>
        <source>could not make a working folder in “%1”</source>
        <translation>não foi possível criar uma pasta de trabalho em “%1”</translation>
    </message>
    <message>
        <source>The sound of “%1” could not be read.</source>
        <translation>Não foi possível ler o som de “%1”.</translation>
    </message>
    <message>
        <source>The sound of “%1” could not be read: %2.</source>
        <translation>Não foi possível ler o som de “%1”: %2.</translation>
    </message>
    <message>
        <source>That video has no sound to use.</source>
        <translation>Esse vídeo não tem som para usar.</translation>
    </message>
    <message>
        <source>The video could not be made: %1.</source>
        <translation>Não foi possível criar o vídeo: %1.</translation>
    </message>
    <message>
        <source>Your photos could not be taken in: %1.</source>
        <translation>Não foi possível adicionar suas fotos: %1.</translation>
    </message>
    <message>
        <source>Your song could not be used: %1.</source>
        <translation>Não foi possível usar sua música: %1.</translation>
    </message>
    <message>
        <source>Your video could not be used: %1.</source>
        <translation>Não foi possível usar seu vídeo: %1.</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Arquivo</translation>
    </message>
    <message>
        <source>&amp;Add Photos…</source>
        <translation>A&amp;dicionar fotos…</translation>
    </message>
    <message>
        <source>&amp;New Window</source>
        <translation>&amp;Nova janela</translation>
    </message>
    <message>
        <source>&amp;Settings…</source>
        <translation>&amp;Configurações…</translation>
    </message>
    <message>
        <source>&amp;Close Window</source>
        <translation>&amp;Fechar janela</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Sair</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configurações</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;juda</translation>
    </message>
    <message>
        <source>&amp;About Sorvida</source>
        <translation>&amp;Sobre o Sorvida</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Sem título</translation>
    </message>
    <message>
        <source>&amp;Open Project…</source>
        <translation>&amp;Abrir projeto…</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>Abrir &amp;recente</translation>
    </message>
    <message>
        <source>&amp;Save Project</source>
        <translation>Sal&amp;var projeto</translation>
    </message>
    <message>
        <source>Save Project &amp;As…</source>
        <translation>Salvar projeto &amp;como…</translation>
    </message>
    <message>
        <source>Open a project</source>
        <translation>Abrir um projeto</translation>
    </message>
    <message>
        <source>Sorvida projects</source>
        <translation>Projetos do Sorvida</translation>
    </message>
    <message>
        <source>Save the project</source>
        <translation>Salvar o projeto</translation>
    </message>
    <message>
        <source>Look for the missing files in a folder</source>
        <translation>Procurar os arquivos que faltam em uma pasta</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Editar</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Desfazer</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Refazer</translation>
    </message>
</context>
<context>
    <name>MainView</name>
    <message>
        <source>Pick photos</source>
        <translation>Escolher fotos</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Imagens</translation>
    </message>
    <message>
        <source>Choose a song file</source>
        <translation>Escolher um arquivo de música</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Áudio</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>Todos os arquivos</translation>
    </message>
    <message>
        <source>Choose a video</source>
        <translation>Escolher um vídeo</translation>
    </message>
    <message>
        <source>Videos</source>
        <translation>Vídeos</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Prévia</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Concluído</translation>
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
        <translation>Criar vídeo</translation>
    </message>
    <message>
        <source>Photos that can&apos;t be shown: %1. The video will have a plain colour in their place.</source>
        <translation>Fotos que não podem ser mostradas: %1. No lugar delas, o vídeo terá uma cor lisa.</translation>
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
        <translation>Escolher outra música</translation>
    </message>
    <message>
        <source>All our songs are free to post anywhere, including Instagram, YouTube and Facebook.</source>
        <translation>Todas as nossas músicas podem ser postadas em qualquer lugar, inclusive no Instagram, no YouTube e no Facebook.</translation>
    </message>
    <message>
        <source>Songs from Spotify, Apple Music, JioSaavn and other streaming apps are locked by those apps, so they cannot be used here. Song files (MP3, M4A) work. Popular songs are fine on WhatsApp Status; Instagram, YouTube and Facebook may mute them.</source>
        <translation>Músicas do Spotify, Apple Music, JioSaavn e outros apps de streaming são bloqueadas por esses apps, por isso não dá para usá-las aqui. Arquivos de música (MP3, M4A) funcionam. Músicas populares não têm problema no Status do WhatsApp; Instagram, YouTube e Facebook podem silenciá-las.</translation>
    </message>
    <message>
        <source>The video is made without sound, with the photos changing on a beat. Add a popular song inside WhatsApp Status, Instagram or TikTok, where the songs are licensed.</source>
        <translation>O vídeo é criado sem som, com as fotos mudando na batida. Adicione uma música popular dentro do Status do WhatsApp, do Instagram ou do TikTok, onde as músicas são licenciadas.</translation>
    </message>
    <message>
        <source>Beat speed</source>
        <translation>Velocidade da batida</translation>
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
        <translation>Usamos as primeiras 100 fotos; 1 ficou de fora.</translation>
    </message>
    <message>
        <source>Took the first 100 photos; %1 more were left out.</source>
        <translation>Usamos as primeiras 100 fotos; %1 ficaram de fora.</translation>
    </message>
    <message>
        <source>Loading photos…</source>
        <translation>Carregando fotos…</translation>
    </message>
    <message>
        <source>Photos</source>
        <translation>Fotos</translation>
    </message>
    <message>
        <source>Move earlier</source>
        <translation>Mover para antes</translation>
    </message>
    <message>
        <source>Move later</source>
        <translation>Mover para depois</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remover</translation>
    </message>
    <message>
        <source>Shuffle</source>
        <translation>Embaralhar</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Limpar</translation>
    </message>
    <message>
        <source>Pace</source>
        <translation>Ritmo</translation>
    </message>
    <message>
        <source>Right-click a photo, or press and hold it, to add words on it, move it or remove it.</source>
        <translation>Clique com o botão direito em uma foto, ou toque e segure, para colocar texto nela, movê-la ou removê-la.</translation>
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
        <translation>Adicione fotos para ver seu vídeo aqui.</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausar</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproduzir</translation>
    </message>
    <message>
        <source>Beat strip</source>
        <translation>Faixa de batidas</translation>
    </message>
    <message>
        <source>The preview could not be drawn: %1</source>
        <translation>Não foi possível desenhar a prévia: %1</translation>
    </message>
</context>
<context>
    <name>ProjectAdapter</name>
    <message>
        <source>Add words on this photo…</source>
        <translation>Adicionar texto nesta foto…</translation>
    </message>
    <message>
        <source>Change the words…</source>
        <translation>Alterar o texto…</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Parar</translation>
    </message>
    <message>
        <source>Play %1</source>
        <translation>Tocar %1</translation>
    </message>
    <message>
        <source>Pick photos</source>
        <translation>Escolher fotos</translation>
    </message>
    <message>
        <source>Add more photos</source>
        <translation>Adicionar mais fotos</translation>
    </message>
    <message>
        <source>Auto picked %1 for you.</source>
        <translation>Escolhemos %1 automaticamente para você.</translation>
    </message>
    <message>
        <source>Using %1, which goes with %2.</source>
        <translation>Usando %1, que combina com %2.</translation>
    </message>
    <message>
        <source>Choose another song</source>
        <translation>Escolher outra música</translation>
    </message>
    <message>
        <source>Choose a song file</source>
        <translation>Escolher um arquivo de música</translation>
    </message>
    <message>
        <source>Choose another video</source>
        <translation>Escolher outro vídeo</translation>
    </message>
    <message>
        <source>Choose a video</source>
        <translation>Escolher um vídeo</translation>
    </message>
    <message>
        <source>Finding the beat…</source>
        <translation>Procurando a batida…</translation>
    </message>
    <message>
        <source>Beat found: %1 per minute</source>
        <translation>Batida encontrada: %1 por minuto</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 · up to %2 seconds</source>
        <translation>%1 · até %2 segundos</translation>
    </message>
    <message>
        <source>Making your video… %1%</source>
        <translation>Criando seu vídeo… %1%</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Automático</translation>
    </message>
    <message>
        <source>Style&apos;s own</source>
        <translation>O do estilo</translation>
    </message>
    <message>
        <source>Not saved: the copy can only go to a folder on this computer.</source>
        <translation>Não salvo: a cópia só pode ir para uma pasta neste computador.</translation>
    </message>
    <message>
        <source>Not saved: %1.</source>
        <translation>Não salvo: %1.</translation>
    </message>
    <message>
        <source>Saved to %1</source>
        <translation>Salvo em %1</translation>
    </message>
    <message>
        <source>Too many photos for %1: use up to %2, or pick a longer place</source>
        <translation>Fotos demais para %1: use até %2 ou escolha um lugar que aceite vídeos mais longos</translation>
    </message>
    <message>
        <source>Add photos first</source>
        <translation>Adicione fotos primeiro</translation>
    </message>
    <message>
        <source>The song “%1” could not be found.</source>
        <translation>A música “%1” não foi encontrada.</translation>
    </message>
    <message>
        <source>My video</source>
        <translation>Meu vídeo</translation>
    </message>
    <message>
        <source>No steady beat found</source>
        <translation>Nenhuma batida constante encontrada</translation>
    </message>
    <message>
        <source>The sound of “%1” can&apos;t be played. The music stays as it was.</source>
        <translation>O som de “%1” não pode ser tocado. A música continua como estava.</translation>
    </message>
    <message>
        <source>“%1” can&apos;t be played as a song. The music stays as it was.</source>
        <translation>“%1” não pode ser tocado como música. A música continua como estava.</translation>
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
        <translation>Solte as fotos para adicioná-las</translation>
    </message>
    <message>
        <source>Drop to add the photos and use the video&apos;s sound</source>
        <translation>Solte aqui para adicionar as fotos e usar o som do vídeo</translation>
    </message>
    <message>
        <source>Drop the video to use its sound</source>
        <translation>Solte o vídeo para usar o som dele</translation>
    </message>
    <message>
        <source>Drop to add the photos and use the song</source>
        <translation>Solte aqui para adicionar as fotos e usar a música</translation>
    </message>
    <message>
        <source>Drop the song to use it</source>
        <translation>Solte a música para usá-la</translation>
    </message>
    <message>
        <source>“%1” is not there, so it was not taken in.</source>
        <translation>O arquivo “%1” não existe, então não foi adicionado.</translation>
    </message>
    <message>
        <source>These files are not there, so they were not taken in: %1.</source>
        <translation>Estes arquivos não existem, então não foram adicionados: %1.</translation>
    </message>
    <message numerus="yes">
        <source>%n photos could not be found: %1.</source>
        <translation>
            <numerusform>%n foto não foi encontrada: %1.</numerusform>
            <numerusform>%n fotos não foram encontradas: %1.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ProjectNotice</name>
    <message>
        <source>Look in a Folder…</source>
        <translation>Procurar em uma pasta…</translation>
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
        <translation>Ctrl</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Shift</translation>
    </message>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Esquerda</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Direita</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>Del</translation>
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
        <translation>Tocar</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Posição</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Compartilhar</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
    <message>
        <source>Save a Copy…</source>
        <translation>Salvar uma cópia…</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Mostrar no gerenciador de arquivos</translation>
    </message>
    <message>
        <source>Open in Default Player</source>
        <translation>Abrir no player padrão</translation>
    </message>
    <message>
        <source>Save a copy</source>
        <translation>Salvar uma cópia</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salvar</translation>
    </message>
    <message>
        <source>MPEG-4 video</source>
        <translation>Vídeo MPEG-4</translation>
    </message>
    <message>
        <source>Your video is ready</source>
        <translation>Seu vídeo está pronto</translation>
    </message>
    <message>
        <source>%1 is in %2</source>
        <translation>%1 está em %2</translation>
    </message>
    <message>
        <source>No file manager answered. The video is in %1.</source>
        <translation>Nenhum gerenciador de arquivos respondeu. O vídeo está em %1.</translation>
    </message>
    <message>
        <source>No video player answered. The video is in %1.</source>
        <translation>Nenhum player de vídeo respondeu. O vídeo está em %1.</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Settings</source>
        <translation>Configurações</translation>
    </message>
    <message>
        <source>Request a feature</source>
        <translation>Sugerir um recurso</translation>
    </message>
    <message>
        <source>About the music</source>
        <translation>Sobre as músicas</translation>
    </message>
    <message>
        <source>Every song in Our music was made by Pelmora. You may use it in any video, on any platform, including for business, with no credit needed.</source>
        <translation>Todas as músicas de Nossas músicas foram feitas pela Pelmora. Você pode usá-las em qualquer vídeo, em qualquer plataforma, inclusive para fins comerciais, sem precisar dar crédito.</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Privacidade</translation>
    </message>
    <message>
        <source>Your photos and videos stay on this device. Sorvida has no account and sends nothing anywhere.</source>
        <translation>Suas fotos e vídeos ficam neste dispositivo. O Sorvida não tem conta e não envia nada para lugar nenhum.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
</context>
<context>
    <name>SongInfo</name>
    <message>
        <source>Start the song at</source>
        <translation>Começar a música em</translation>
    </message>
</context>
<context>
    <name>Sorvida</name>
    <message>
        <source>WhatsApp Status</source>
        <translation>Status do WhatsApp</translation>
    </message>
    <message>
        <source>Instagram Reel</source>
        <translation>Reel do Instagram</translation>
    </message>
    <message>
        <source>Instagram Story</source>
        <translation>Story do Instagram</translation>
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
        <translation>Reel do Facebook</translation>
    </message>
    <message>
        <source>Feed post</source>
        <translation>Post no feed</translation>
    </message>
    <message>
        <source>Square post</source>
        <translation>Post quadrado</translation>
    </message>
    <message>
        <source>YouTube / TV (wide)</source>
        <translation>YouTube / TV (largo)</translation>
    </message>
    <message>
        <source>Just save</source>
        <translation>Só salvar</translation>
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
        <translation>Quadrado 1:1</translation>
    </message>
    <message>
        <source>Wide 16:9</source>
        <translation>Horizontal 16:9</translation>
    </message>
    <message>
        <source>Choose Share, then Show in File Manager, and post it in WhatsApp as My status. To add a popular song, tap ♪ at the top in WhatsApp.</source>
        <translation>Escolha Compartilhar, depois Mostrar no gerenciador de arquivos, e poste no WhatsApp como Meu status. Para adicionar uma música popular, toque em ♪ no topo do WhatsApp.</translation>
    </message>
    <message>
        <source>Choose Share, then Show in File Manager, and upload it to Instagram as a Reel. Tap the music button there to add a trending song.</source>
        <translation>Escolha Compartilhar, depois Mostrar no gerenciador de arquivos, e envie para o Instagram como Reel. Lá, toque no botão de música para adicionar uma música em alta.</translation>
    </message>
    <message>
        <source>Choose Share, then Show in File Manager, and add it to your Instagram story. Add a song with the music sticker.</source>
        <translation>Escolha Compartilhar, depois Mostrar no gerenciador de arquivos, e adicione ao seu story do Instagram. Adicione uma música com a figurinha de música.</translation>
    </message>
    <message>
        <source>Choose Share, then Show in File Manager, and upload it to TikTok. Add a sound there if you like.</source>
        <translation>Escolha Compartilhar, depois Mostrar no gerenciador de arquivos, e envie para o TikTok. Lá você pode adicionar um som, se quiser.</translation>
    </message>
    <message>
        <source>Choose Share, then Show in File Manager, and upload it to YouTube as a Short.</source>
        <translation>Escolha Compartilhar, depois Mostrar no gerenciador de arquivos, e envie para o YouTube como Short.</translation>
    </message>
    <message>
        <source>Choose Share, then Show in File Manager, and upload it to Facebook as a Reel.</source>
        <translation>Escolha Compartilhar, depois Mostrar no gerenciador de arquivos, e envie para o Facebook como Reel.</translation>
    </message>
    <message>
        <source>Choose Share to save a copy or show it in the file manager, then upload it where you post.</source>
        <translation>Escolha Compartilhar para salvar uma cópia ou mostrar no gerenciador de arquivos, depois envie para onde você posta.</translation>
    </message>
    <message>
        <source>Choose Share to save a copy or show it in the file manager, then upload it (Instagram, Facebook, LinkedIn).</source>
        <translation>Escolha Compartilhar para salvar uma cópia ou mostrar no gerenciador de arquivos, depois envie (Instagram, Facebook, LinkedIn).</translation>
    </message>
    <message>
        <source>It is kept in your Videos folder, in Sorvida. Upload it on YouTube, or choose Share, then Open in Default Player.</source>
        <translation>Ele fica na sua pasta Vídeos, em Sorvida. Envie para o YouTube ou escolha Compartilhar, depois Abrir no player padrão.</translation>
    </message>
    <message>
        <source>Saved videos are in your Videos folder, in Sorvida.</source>
        <translation>Os vídeos salvos ficam na sua pasta Vídeos, em Sorvida.</translation>
    </message>
    <message>
        <source>Slower</source>
        <translation>Mais devagar</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Faster</source>
        <translation>Mais rápido</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Nenhum</translation>
    </message>
    <message>
        <source>Vivid</source>
        <translation>Vívido</translation>
    </message>
    <message>
        <source>Warm</source>
        <translation>Quente</translation>
    </message>
    <message>
        <source>Cool</source>
        <translation>Frio</translation>
    </message>
    <message>
        <source>Vintage</source>
        <translation>Vintage</translation>
    </message>
    <message>
        <source>Black &amp; White</source>
        <translation>P&amp;B</translation>
    </message>
    <message>
        <source>Film</source>
        <translation>Filme</translation>
    </message>
    <message>
        <source>Dreamy Glow</source>
        <translation>Brilho suave</translation>
    </message>
    <message>
        <source>Light Leaks</source>
        <translation>Raios de luz</translation>
    </message>
    <message>
        <source>Beat Pulse</source>
        <translation>Pulso</translation>
    </message>
    <message>
        <source>Glitch</source>
        <translation>Glitch</translation>
    </message>
    <message>
        <source>Sparkles</source>
        <translation>Brilhinhos</translation>
    </message>
    <message>
        <source>Happy</source>
        <translation>Alegre</translation>
    </message>
    <message>
        <source>Romantic</source>
        <translation>Romântico</translation>
    </message>
    <message>
        <source>Birthday</source>
        <translation>Aniversário</translation>
    </message>
    <message>
        <source>Festive</source>
        <translation>Festivo</translation>
    </message>
    <message>
        <source>Travel</source>
        <translation>Viagem</translation>
    </message>
    <message>
        <source>Party</source>
        <translation>Festa</translation>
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
        <translation>Cinema</translation>
    </message>
    <message>
        <source>Quick Cuts</source>
        <translation>Dinâmico</translation>
    </message>
    <message>
        <source>Our music</source>
        <translation>Nossas músicas</translation>
    </message>
    <message>
        <source>My music</source>
        <translation>Minhas músicas</translation>
    </message>
    <message>
        <source>From a video</source>
        <translation>De um vídeo</translation>
    </message>
    <message>
        <source>No music</source>
        <translation>Sem música</translation>
    </message>
    <message>
        <source>Pick some photos to start</source>
        <translation>Escolha algumas fotos para começar</translation>
    </message>
    <message>
        <source>Bright, bouncy pop</source>
        <translation>Pop animado e saltitante</translation>
    </message>
    <message>
        <source>Tender piano and soft strings</source>
        <translation>Piano terno e cordas suaves</translation>
    </message>
    <message>
        <source>Cheerful and full of smiles</source>
        <translation>Alegre e cheio de sorrisos</translation>
    </message>
    <message>
        <source>Bells, claps and celebration</source>
        <translation>Sinos, palmas e celebração</translation>
    </message>
    <message>
        <source>Easy acoustic groove</source>
        <translation>Groove acústico tranquilo</translation>
    </message>
    <message>
        <source>Four-on-the-floor dance</source>
        <translation>Dance com bumbo em todos os tempos</translation>
    </message>
    <message>
        <source>Gentle ambient calm</source>
        <translation>Calma ambiente suave</translation>
    </message>
    <message>
        <source>Warm drone, bells and prayer</source>
        <translation>Bordão caloroso, sinos e oração</translation>
    </message>
    <message>
        <source>Sweeping strings and big drums</source>
        <translation>Cordas envolventes e tambores grandes</translation>
    </message>
    <message>
        <source>Fast, punchy energy</source>
        <translation>Energia rápida e marcante</translation>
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
        <translation>Não pode ser mostrada</translation>
    </message>
</context>
<context>
    <name>WordsEditor</name>
    <message>
        <source>Words on this photo</source>
        <translation>Texto nesta foto</translation>
    </message>
    <message>
        <source>e.g. Goa, 2026</source>
        <translation>ex.: Goa, 2026</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salvar</translation>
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
        <translation>Título, ex.: Feliz aniversário, Zelvi</translation>
    </message>
    <message>
        <source>End line, e.g. With love</source>
        <translation>Frase final, ex.: Com amor</translation>
    </message>
    <message>
        <source>Your name or @handle on every frame (optional)</source>
        <translation>Seu nome ou @usuário em todos os quadros (opcional)</translation>
    </message>
</context>
</TS>
