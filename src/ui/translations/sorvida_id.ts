<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="id">
<context>
    <name>AboutView</name>
    <message>
        <source>About Sorvida</source>
        <translation>Tentang Sorvida</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versi %1</translation>
    </message>
    <message>
        <source>Licence</source>
        <translation>Lisensi</translation>
    </message>
    <message>
        <source>Sorvida is free software under the GNU General Public License, version 3 or later. Our songs, icons and screenshots are under Creative Commons Attribution 4.0.</source>
        <translation>Sorvida adalah perangkat lunak bebas di bawah GNU General Public License, versi 3 atau yang lebih baru. Lagu, ikon, dan tangkapan layar kami berada di bawah Creative Commons Atribusi 4.0.</translation>
    </message>
    <message>
        <source>Credits</source>
        <translation>Kredit</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Tutup</translation>
    </message>
    <message>
        <source>Made with Qt, FFmpeg, libvips, Pango and Cairo, each under its own free licence. The fonts are Inter and Dancing Script, with Noto Color Emoji, Noto Sans CJK, Noto Sans Arabic, Noto Sans Hebrew, Noto Sans Devanagari and the other Noto Sans fonts for emoji and every script, all under the SIL Open Font License 1.1 (OFL-1.1). Every song in Our music was made by Pelmora.</source>
        <translation>Dibuat dengan Qt, FFmpeg, libvips, Pango, dan Cairo, masing-masing dengan lisensi bebasnya sendiri. Fonnya Inter dan Dancing Script, ditambah Noto Color Emoji, Noto Sans CJK, Noto Sans Arabic, Noto Sans Hebrew, Noto Sans Devanagari, dan fon Noto Sans lainnya untuk emoji dan semua aksara, semuanya dengan SIL Open Font License 1.1 (OFL-1.1). Semua lagu di Musik kami dibuat oleh Pelmora.</translation>
    </message>
</context>
<context>
    <name>CloseQuestion</name>
    <message>
        <source>Close without making the video?</source>
        <translation>Tutup tanpa membuat video?</translation>
    </message>
    <message>
        <source>The words you wrote will not be kept.</source>
        <translation>Teks yang kamu tulis tidak akan disimpan.</translation>
    </message>
    <message>
        <source>The video being made will be stopped.</source>
        <translation>Video yang sedang dibuat akan dihentikan.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Batal</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Tutup</translation>
    </message>
    <message>
        <source>Close without saving?</source>
        <translation>Tutup tanpa menyimpan?</translation>
    </message>
    <message>
        <source>Your changes to “%1” will not be kept.</source>
        <translation>Perubahan Anda pada “%1” tidak akan disimpan.</translation>
    </message>
    <message numerus="yes">
        <source>The %n photos you picked and what you chose for them will not be kept.</source>
        <translation>
            <numerusform>%n foto yang kamu pilih dan semua pilihanmu untuknya tidak akan disimpan.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DestinationSection</name>
    <message>
        <source>4. Where will you post it?</source>
        <translation>4. Mau diposting di mana?</translation>
    </message>
</context>
<context>
    <name>EdgeFades</name>
    <message>
        <source>Scroll back</source>
        <translation>Gulir mundur</translation>
    </message>
    <message>
        <source>Scroll on</source>
        <translation>Gulir maju</translation>
    </message>
</context>
<context>
    <name>EffectSection</name>
    <message>
        <source>Effect</source>
        <translation>Efek</translation>
    </message>
</context>
<context>
    <name>ErrorWords</name>
    <message>
        <source>there is not enough memory</source>
        <translation>memori tidak cukup</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>ini bukan file biasa</translation>
    </message>
    <message>
        <source>it is too large</source>
        <translation>ukurannya terlalu besar</translation>
    </message>
    <message>
        <source>it has no sound</source>
        <translation>tidak ada suaranya</translation>
    </message>
    <message>
        <source>it is not a supported file</source>
        <translation>ini bukan jenis file yang didukung</translation>
    </message>
    <message>
        <source>it was stopped before the end</source>
        <translation>proses dihentikan sebelum selesai</translation>
    </message>
    <message>
        <source>it was not found</source>
        <translation>tidak ditemukan</translation>
    </message>
    <message>
        <source>permission was denied</source>
        <translation>izin ditolak</translation>
    </message>
    <message>
        <source>the disk is read-only</source>
        <translation>disk hanya bisa dibaca</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>disk penuh</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>ini sebuah folder</translation>
    </message>
    <message>
        <source>the disk could not be written to</source>
        <translation>disk tidak bisa ditulisi</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>something went wrong</source>
        <translation>terjadi kesalahan</translation>
    </message>
    <message>
        <source>“%1” was made by a newer version of Sorvida. Update Sorvida to open it.</source>
        <translation>“%1” dibuat dengan Sorvida versi yang lebih baru. Perbarui Sorvida untuk membukanya.</translation>
    </message>
    <message>
        <source>“%1” is not a Sorvida project, or it is damaged.</source>
        <translation>“%1” bukan proyek Sorvida, atau file itu rusak.</translation>
    </message>
    <message>
        <source>“%1” could not be saved: one of its files has a name that cannot be written.</source>
        <translation>“%1” tidak bisa disimpan: nama salah satu filenya tidak bisa ditulis.</translation>
    </message>
    <message>
        <source>The copy of “%1” was removed while the video was being made</source>
        <translation>Salinan “%1” dihapus saat video sedang dibuat</translation>
    </message>
    <message>
        <source>“%1” could not be read</source>
        <translation>“%1” tidak bisa dibaca</translation>
    </message>
    <message>
        <source>“%1” could not be opened</source>
        <translation>“%1” tidak bisa dibuka</translation>
    </message>
    <message>
        <source>“%1” could not be written</source>
        <translation>“%1” tidak bisa ditulis</translation>
    </message>
    <message>
        <source>“%1” is the video itself</source>
        <translation>“%1” adalah video itu sendiri</translation>
    </message>
    <message>
        <source>“%1” is read-only</source>
        <translation>“%1” hanya bisa dibaca</translation>
    </message>
    <message>
        <source>“%1” is not a regular file</source>
        <translation>“%1” bukan file biasa</translation>
    </message>
    <message>
        <source>“%1” is one of the files the video is made from</source>
        <translation>“%1” adalah salah satu file bahan video ini</translation>
    </message>
    <message>
        <source>the name is empty</source>
        <translation>namanya kosong</translation>
    </message>
    <message>
        <source>“%1” cannot be used</source>
        <translation>“%1” tidak bisa dipakai</translation>
    </message>
    <message>
        <source>“%1” could not be saved</source>
        <translation>“%1” tidak bisa disimpan</translation>
    </message>
    <message>
        <source>“%1” could not be copied</source>
        <translation>“%1” tidak bisa disalin</translation>
    </message>
    <message>
        <source>could not write to “%1”</source>
        <translation>tidak bisa menulis ke “%1”</translation>
    </message>
    <message>
        <source>could not make a working folder in “%1”</source>
        <translation>tidak bisa membuat folder kerja di “%1”</translation>
    </message>
    <message>
        <source>The sound of “%1” could not be read.</source>
        <translation>Suara dari “%1” tidak bisa dibaca.</translation>
    </message>
    <message>
        <source>The sound of “%1” could not be read: %2.</source>
        <translation>Suara dari “%1” tidak bisa dibaca: %2.</translation>
    </message>
    <message>
        <source>That video has no sound to use.</source>
        <translation>Video itu tidak punya suara yang bisa dipakai.</translation>
    </message>
    <message>
        <source>The video could not be made: %1.</source>
        <translation>Video tidak bisa dibuat: %1.</translation>
    </message>
    <message>
        <source>Your photos could not be taken in: %1.</source>
        <translation>Foto Anda tidak bisa dimasukkan: %1.</translation>
    </message>
    <message>
        <source>Your song could not be used: %1.</source>
        <translation>Lagu Anda tidak bisa dipakai: %1.</translation>
    </message>
    <message>
        <source>Your video could not be used: %1.</source>
        <translation>Video Anda tidak bisa dipakai: %1.</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Berkas</translation>
    </message>
    <message>
        <source>&amp;Add Photos…</source>
        <translation>&amp;Tambah Foto…</translation>
    </message>
    <message>
        <source>&amp;New Window</source>
        <translation>Jendela &amp;Baru</translation>
    </message>
    <message>
        <source>&amp;Settings…</source>
        <translation>&amp;Pengaturan…</translation>
    </message>
    <message>
        <source>&amp;Close Window</source>
        <translation>T&amp;utup Jendela</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Keluar</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Pengaturan</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Bantuan</translation>
    </message>
    <message>
        <source>&amp;About Sorvida</source>
        <translation>&amp;Tentang Sorvida</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Tanpa judul</translation>
    </message>
    <message>
        <source>&amp;Open Project…</source>
        <translation>Buk&amp;a Proyek…</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>Buka Te&amp;rbaru</translation>
    </message>
    <message>
        <source>&amp;Save Project</source>
        <translation>&amp;Simpan Proyek</translation>
    </message>
    <message>
        <source>Save Project &amp;As…</source>
        <translation>Simpan Proyek Sebaga&amp;i…</translation>
    </message>
    <message>
        <source>Open a project</source>
        <translation>Buka proyek</translation>
    </message>
    <message>
        <source>Sorvida projects</source>
        <translation>Proyek Sorvida</translation>
    </message>
    <message>
        <source>Save the project</source>
        <translation>Simpan proyek</translation>
    </message>
    <message>
        <source>Look for the missing files in a folder</source>
        <translation>Cari berkas yang hilang di sebuah folder</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Sunting</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Urungkan</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Ulangi</translation>
    </message>
</context>
<context>
    <name>MainView</name>
    <message>
        <source>Pick photos</source>
        <translation>Pilih foto</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Gambar</translation>
    </message>
    <message>
        <source>Choose a song file</source>
        <translation>Pilih file lagu</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>Semua file</translation>
    </message>
    <message>
        <source>Choose a video</source>
        <translation>Pilih video</translation>
    </message>
    <message>
        <source>Videos</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Pratinjau</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Selesai</translation>
    </message>
    <message>
        <source>Page</source>
        <comment>the scroll bar of the window&apos;s page</comment>
        <translation>Halaman</translation>
    </message>
</context>
<context>
    <name>MakeBlock</name>
    <message>
        <source>Make video</source>
        <translation>Buat video</translation>
    </message>
    <message>
        <source>Photos that can&apos;t be shown: %1. The video will have a plain colour in their place.</source>
        <translation>Foto yang tidak dapat ditampilkan: %1. Video akan menampilkan warna polos di tempatnya.</translation>
    </message>
</context>
<context>
    <name>MakingOverlay</name>
    <message>
        <source>Cancel</source>
        <translation>Batal</translation>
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
        <translation>Pilih lagu lain</translation>
    </message>
    <message>
        <source>All our songs are free to post anywhere, including Instagram, YouTube and Facebook.</source>
        <translation>Semua lagu kami bebas diposting di mana saja, termasuk Instagram, YouTube, dan Facebook.</translation>
    </message>
    <message>
        <source>Songs from Spotify, Apple Music, JioSaavn and other streaming apps are locked by those apps, so they cannot be used here. Song files (MP3, M4A) work. Popular songs are fine on WhatsApp Status; Instagram, YouTube and Facebook may mute them.</source>
        <translation>Lagu dari Spotify, Apple Music, JioSaavn, dan aplikasi streaming lain dikunci oleh aplikasi tersebut, jadi tidak bisa dipakai di sini. File lagu (MP3, M4A) bisa dipakai. Lagu populer aman di Status WhatsApp; Instagram, YouTube, dan Facebook mungkin membisukannya.</translation>
    </message>
    <message>
        <source>The video is made without sound, with the photos changing on a beat. Add a popular song inside WhatsApp Status, Instagram or TikTok, where the songs are licensed.</source>
        <translation>Video dibuat tanpa suara, dengan foto yang berganti mengikuti ketukan. Tambahkan lagu populer langsung di Status WhatsApp, Instagram, atau TikTok, tempat lagu-lagunya berlisensi.</translation>
    </message>
    <message>
        <source>Beat speed</source>
        <translation>Kecepatan ketukan</translation>
    </message>
</context>
<context>
    <name>PhotosSection</name>
    <message>
        <source>1. Photos</source>
        <translation>1. Foto</translation>
    </message>
    <message>
        <source>Took the first 100 photos; 1 more was left out.</source>
        <translation>100 foto pertama diambil; 1 foto lagi tidak dipakai.</translation>
    </message>
    <message>
        <source>Took the first 100 photos; %1 more were left out.</source>
        <translation>100 foto pertama diambil; %1 foto lagi tidak dipakai.</translation>
    </message>
    <message>
        <source>Loading photos…</source>
        <translation>Memuat foto…</translation>
    </message>
    <message>
        <source>Photos</source>
        <translation>Foto</translation>
    </message>
    <message>
        <source>Move earlier</source>
        <translation>Pindahkan lebih awal</translation>
    </message>
    <message>
        <source>Move later</source>
        <translation>Pindahkan lebih akhir</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Hapus</translation>
    </message>
    <message>
        <source>Shuffle</source>
        <translation>Acak</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Kosongkan</translation>
    </message>
    <message>
        <source>Pace</source>
        <translation>Tempo</translation>
    </message>
    <message>
        <source>Right-click a photo, or press and hold it, to add words on it, move it or remove it.</source>
        <translation>Klik kanan foto, atau tekan dan tahan, untuk menambahkan teks, memindahkan, atau menghapusnya.</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 dari %2</translation>
    </message>
</context>
<context>
    <name>PreviewPane</name>
    <message>
        <source>Add photos to see your video here.</source>
        <translation>Tambahkan foto untuk melihat videomu di sini.</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Jeda</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Putar</translation>
    </message>
    <message>
        <source>Beat strip</source>
        <translation>Strip ketukan</translation>
    </message>
    <message>
        <source>The preview could not be drawn: %1</source>
        <translation>Pratinjau tidak dapat digambar: %1</translation>
    </message>
</context>
<context>
    <name>ProjectAdapter</name>
    <message>
        <source>Add words on this photo…</source>
        <translation>Tambahkan teks di foto ini…</translation>
    </message>
    <message>
        <source>Change the words…</source>
        <translation>Ubah teks…</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Berhenti</translation>
    </message>
    <message>
        <source>Play %1</source>
        <translation>Putar %1</translation>
    </message>
    <message>
        <source>Pick photos</source>
        <translation>Pilih foto</translation>
    </message>
    <message>
        <source>Add more photos</source>
        <translation>Tambah foto lagi</translation>
    </message>
    <message>
        <source>Auto picked %1 for you.</source>
        <translation>%1 dipilih otomatis untukmu.</translation>
    </message>
    <message>
        <source>Using %1, which goes with %2.</source>
        <translation>Memakai %1, yang cocok dengan %2.</translation>
    </message>
    <message>
        <source>Choose another song</source>
        <translation>Pilih lagu lain</translation>
    </message>
    <message>
        <source>Choose a song file</source>
        <translation>Pilih file lagu</translation>
    </message>
    <message>
        <source>Choose another video</source>
        <translation>Pilih video lain</translation>
    </message>
    <message>
        <source>Choose a video</source>
        <translation>Pilih video</translation>
    </message>
    <message>
        <source>Finding the beat…</source>
        <translation>Mencari ketukan…</translation>
    </message>
    <message>
        <source>Beat found: %1 per minute</source>
        <translation>Ketukan ditemukan: %1 per menit</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 dtk</translation>
    </message>
    <message>
        <source>%1 · up to %2 seconds</source>
        <translation>%1 · hingga %2 detik</translation>
    </message>
    <message>
        <source>Making your video… %1%</source>
        <translation>Membuat videomu… %1%</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Otomatis</translation>
    </message>
    <message>
        <source>Style&apos;s own</source>
        <translation>Bawaan gaya</translation>
    </message>
    <message>
        <source>Not saved: the copy can only go to a folder on this computer.</source>
        <translation>Tidak disimpan: salinan hanya bisa disimpan ke folder di komputer ini.</translation>
    </message>
    <message>
        <source>Not saved: %1.</source>
        <translation>Tidak disimpan: %1.</translation>
    </message>
    <message>
        <source>Saved to %1</source>
        <translation>Disimpan ke %1</translation>
    </message>
    <message>
        <source>Too many photos for %1: use up to %2, or pick a longer place</source>
        <translation>Terlalu banyak foto untuk %1: pakai paling banyak %2, atau pilih tempat yang menerima video lebih panjang</translation>
    </message>
    <message>
        <source>Add photos first</source>
        <translation>Tambahkan foto dulu</translation>
    </message>
    <message>
        <source>The song “%1” could not be found.</source>
        <translation>Lagu “%1” tidak ditemukan.</translation>
    </message>
    <message>
        <source>My video</source>
        <translation>Video saya</translation>
    </message>
    <message>
        <source>No steady beat found</source>
        <translation>Tidak ada ketukan yang tetap</translation>
    </message>
    <message>
        <source>The sound of “%1” can&apos;t be played. The music stays as it was.</source>
        <translation>Suara “%1” tidak dapat diputar. Musiknya tetap seperti semula.</translation>
    </message>
    <message>
        <source>“%1” can&apos;t be played as a song. The music stays as it was.</source>
        <translation>“%1” tidak dapat diputar sebagai lagu. Musiknya tetap seperti semula.</translation>
    </message>
    <message numerus="yes">
        <source>%n photos</source>
        <translation>
            <numerusform>%n foto</numerusform>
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
            <numerusform>%n detik</numerusform>
        </translation>
    </message>
    <message>
        <source>Drop photos to add them</source>
        <translation>Lepaskan foto di sini untuk menambahkannya</translation>
    </message>
    <message>
        <source>Drop to add the photos and use the video&apos;s sound</source>
        <translation>Lepaskan di sini untuk menambahkan foto dan memakai suara videonya</translation>
    </message>
    <message>
        <source>Drop the video to use its sound</source>
        <translation>Lepaskan video di sini untuk memakai suaranya</translation>
    </message>
    <message>
        <source>Drop to add the photos and use the song</source>
        <translation>Lepaskan di sini untuk menambahkan foto dan memakai lagunya</translation>
    </message>
    <message>
        <source>Drop the song to use it</source>
        <translation>Lepaskan lagu di sini untuk memakainya</translation>
    </message>
    <message>
        <source>“%1” is not there, so it was not taken in.</source>
        <translation>“%1” tidak ada, jadi tidak diambil.</translation>
    </message>
    <message>
        <source>These files are not there, so they were not taken in: %1.</source>
        <translation>File berikut tidak ada, jadi tidak diambil: %1.</translation>
    </message>
    <message numerus="yes">
        <source>%n photos could not be found: %1.</source>
        <translation>
            <numerusform>%n foto tidak ditemukan: %1.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ProjectNotice</name>
    <message>
        <source>Look in a Folder…</source>
        <translation>Cari di Folder…</translation>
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
        <translation>Kiri</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Kanan</translation>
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
        <translation>Jeda</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Putar</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Posisi</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Bagikan</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Selesai</translation>
    </message>
    <message>
        <source>Save a Copy…</source>
        <translation>Simpan Salinan…</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Tampilkan di Pengelola File</translation>
    </message>
    <message>
        <source>Open in Default Player</source>
        <translation>Buka di Pemutar Bawaan</translation>
    </message>
    <message>
        <source>Save a copy</source>
        <translation>Simpan salinan</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Simpan</translation>
    </message>
    <message>
        <source>MPEG-4 video</source>
        <translation>Video MPEG-4</translation>
    </message>
    <message>
        <source>Your video is ready</source>
        <translation>Videomu sudah jadi</translation>
    </message>
    <message>
        <source>%1 is in %2</source>
        <translation>%1 ada di %2</translation>
    </message>
    <message>
        <source>No file manager answered. The video is in %1.</source>
        <translation>Tidak ada pengelola file yang menjawab. Videonya ada di %1.</translation>
    </message>
    <message>
        <source>No video player answered. The video is in %1.</source>
        <translation>Tidak ada pemutar video yang menjawab. Videonya ada di %1.</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Settings</source>
        <translation>Pengaturan</translation>
    </message>
    <message>
        <source>Request a feature</source>
        <translation>Minta fitur</translation>
    </message>
    <message>
        <source>About the music</source>
        <translation>Tentang musik</translation>
    </message>
    <message>
        <source>Every song in Our music was made by Pelmora. You may use it in any video, on any platform, including for business, with no credit needed.</source>
        <translation>Semua lagu di Musik kami dibuat oleh Pelmora. Kamu boleh memakainya di video apa pun, di platform mana pun, termasuk untuk bisnis, tanpa perlu mencantumkan kredit.</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Privasi</translation>
    </message>
    <message>
        <source>Your photos and videos stay on this device. Sorvida has no account and sends nothing anywhere.</source>
        <translation>Foto dan videomu tetap di perangkat ini. Sorvida tidak punya akun dan tidak mengirim apa pun ke mana pun.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Tutup</translation>
    </message>
</context>
<context>
    <name>SongInfo</name>
    <message>
        <source>Start the song at</source>
        <translation>Mulai lagu di</translation>
    </message>
</context>
<context>
    <name>Sorvida</name>
    <message>
        <source>WhatsApp Status</source>
        <translation>Status WhatsApp</translation>
    </message>
    <message>
        <source>Instagram Reel</source>
        <translation>Reel Instagram</translation>
    </message>
    <message>
        <source>Instagram Story</source>
        <translation>Story Instagram</translation>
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
        <translation>Reel Facebook</translation>
    </message>
    <message>
        <source>Feed post</source>
        <translation>Postingan feed</translation>
    </message>
    <message>
        <source>Square post</source>
        <translation>Postingan persegi</translation>
    </message>
    <message>
        <source>YouTube / TV (wide)</source>
        <translation>YouTube / TV (lebar)</translation>
    </message>
    <message>
        <source>Just save</source>
        <translation>Simpan saja</translation>
    </message>
    <message>
        <source>Tall 9:16</source>
        <translation>Tinggi 9:16</translation>
    </message>
    <message>
        <source>Feed 4:5</source>
        <translation>Feed 4:5</translation>
    </message>
    <message>
        <source>Square 1:1</source>
        <translation>Persegi 1:1</translation>
    </message>
    <message>
        <source>Wide 16:9</source>
        <translation>Lebar 16:9</translation>
    </message>
    <message>
        <source>Choose Share, then Show in File Manager, and post it in WhatsApp as My status. To add a popular song, tap ♪ at the top in WhatsApp.</source>
        <translation>Pilih Bagikan, lalu Tampilkan di Pengelola File, lalu posting di WhatsApp sebagai Status saya. Untuk menambahkan lagu populer, ketuk ♪ di bagian atas WhatsApp.</translation>
    </message>
    <message>
        <source>Choose Share, then Show in File Manager, and upload it to Instagram as a Reel. Tap the music button there to add a trending song.</source>
        <translation>Pilih Bagikan, lalu Tampilkan di Pengelola File, lalu unggah ke Instagram sebagai Reel. Ketuk tombol musik di sana untuk menambahkan lagu yang sedang tren.</translation>
    </message>
    <message>
        <source>Choose Share, then Show in File Manager, and add it to your Instagram story. Add a song with the music sticker.</source>
        <translation>Pilih Bagikan, lalu Tampilkan di Pengelola File, lalu tambahkan ke story Instagram-mu. Tambahkan lagu dengan stiker musik.</translation>
    </message>
    <message>
        <source>Choose Share, then Show in File Manager, and upload it to TikTok. Add a sound there if you like.</source>
        <translation>Pilih Bagikan, lalu Tampilkan di Pengelola File, lalu unggah ke TikTok. Tambahkan suara di sana kalau mau.</translation>
    </message>
    <message>
        <source>Choose Share, then Show in File Manager, and upload it to YouTube as a Short.</source>
        <translation>Pilih Bagikan, lalu Tampilkan di Pengelola File, lalu unggah ke YouTube sebagai Short.</translation>
    </message>
    <message>
        <source>Choose Share, then Show in File Manager, and upload it to Facebook as a Reel.</source>
        <translation>Pilih Bagikan, lalu Tampilkan di Pengelola File, lalu unggah ke Facebook sebagai Reel.</translation>
    </message>
    <message>
        <source>Choose Share to save a copy or show it in the file manager, then upload it where you post.</source>
        <translation>Pilih Bagikan untuk menyimpan salinan atau menampilkannya di pengelola file, lalu unggah di tempat kamu biasa memposting.</translation>
    </message>
    <message>
        <source>Choose Share to save a copy or show it in the file manager, then upload it (Instagram, Facebook, LinkedIn).</source>
        <translation>Pilih Bagikan untuk menyimpan salinan atau menampilkannya di pengelola file, lalu unggah (Instagram, Facebook, LinkedIn).</translation>
    </message>
    <message>
        <source>It is kept in your Videos folder, in Sorvida. Upload it on YouTube, or choose Share, then Open in Default Player.</source>
        <translation>Video disimpan di folder Video, di dalam Sorvida. Unggah ke YouTube, atau pilih Bagikan, lalu Buka di Pemutar Bawaan.</translation>
    </message>
    <message>
        <source>Saved videos are in your Videos folder, in Sorvida.</source>
        <translation>Video yang disimpan ada di folder Video, di dalam Sorvida.</translation>
    </message>
    <message>
        <source>Slower</source>
        <translation>Lebih lambat</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Faster</source>
        <translation>Lebih cepat</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Tanpa efek</translation>
    </message>
    <message>
        <source>Vivid</source>
        <translation>Cerah</translation>
    </message>
    <message>
        <source>Warm</source>
        <translation>Hangat</translation>
    </message>
    <message>
        <source>Cool</source>
        <translation>Sejuk</translation>
    </message>
    <message>
        <source>Vintage</source>
        <translation>Vintage</translation>
    </message>
    <message>
        <source>Black &amp; White</source>
        <translation>Hitam Putih</translation>
    </message>
    <message>
        <source>Film</source>
        <translation>Film</translation>
    </message>
    <message>
        <source>Dreamy Glow</source>
        <translation>Kilau Lembut</translation>
    </message>
    <message>
        <source>Light Leaks</source>
        <translation>Semburat</translation>
    </message>
    <message>
        <source>Beat Pulse</source>
        <translation>Denyut</translation>
    </message>
    <message>
        <source>Glitch</source>
        <translation>Glitch</translation>
    </message>
    <message>
        <source>Sparkles</source>
        <translation>Kilauan</translation>
    </message>
    <message>
        <source>Happy</source>
        <translation>Ceria</translation>
    </message>
    <message>
        <source>Romantic</source>
        <translation>Romantis</translation>
    </message>
    <message>
        <source>Birthday</source>
        <translation>Ulang Tahun</translation>
    </message>
    <message>
        <source>Festive</source>
        <translation>Meriah</translation>
    </message>
    <message>
        <source>Travel</source>
        <translation>Perjalanan</translation>
    </message>
    <message>
        <source>Party</source>
        <translation>Pesta</translation>
    </message>
    <message>
        <source>Calm</source>
        <translation>Tenang</translation>
    </message>
    <message>
        <source>Devotional</source>
        <translation>Religi</translation>
    </message>
    <message>
        <source>Cinematic</source>
        <translation>Sinematik</translation>
    </message>
    <message>
        <source>Quick Cuts</source>
        <translation>Serba Cepat</translation>
    </message>
    <message>
        <source>Our music</source>
        <translation>Musik kami</translation>
    </message>
    <message>
        <source>My music</source>
        <translation>Musikku</translation>
    </message>
    <message>
        <source>From a video</source>
        <translation>Dari video</translation>
    </message>
    <message>
        <source>No music</source>
        <translation>Tanpa musik</translation>
    </message>
    <message>
        <source>Pick some photos to start</source>
        <translation>Pilih beberapa foto untuk mulai</translation>
    </message>
    <message>
        <source>Bright, bouncy pop</source>
        <translation>Pop ceria yang melompat-lompat</translation>
    </message>
    <message>
        <source>Tender piano and soft strings</source>
        <translation>Piano lembut dan gesekan senar halus</translation>
    </message>
    <message>
        <source>Cheerful and full of smiles</source>
        <translation>Ceria dan penuh senyuman</translation>
    </message>
    <message>
        <source>Bells, claps and celebration</source>
        <translation>Lonceng, tepuk tangan, dan perayaan</translation>
    </message>
    <message>
        <source>Easy acoustic groove</source>
        <translation>Alunan akustik yang santai</translation>
    </message>
    <message>
        <source>Four-on-the-floor dance</source>
        <translation>Dansa dengan dentuman di setiap ketukan</translation>
    </message>
    <message>
        <source>Gentle ambient calm</source>
        <translation>Suasana ambient yang tenang</translation>
    </message>
    <message>
        <source>Warm drone, bells and prayer</source>
        <translation>Dengung hangat, lonceng, dan doa</translation>
    </message>
    <message>
        <source>Sweeping strings and big drums</source>
        <translation>Gesekan senar megah dan genderang besar</translation>
    </message>
    <message>
        <source>Fast, punchy energy</source>
        <translation>Energi cepat dan menghentak</translation>
    </message>
</context>
<context>
    <name>StyleSection</name>
    <message>
        <source>2. Style</source>
        <translation>2. Gaya</translation>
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
        <translation>Tidak dapat ditampilkan</translation>
    </message>
</context>
<context>
    <name>WordsEditor</name>
    <message>
        <source>Words on this photo</source>
        <translation>Teks di foto ini</translation>
    </message>
    <message>
        <source>e.g. Goa, 2026</source>
        <translation>mis. Goa, 2026</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Simpan</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Batal</translation>
    </message>
</context>
<context>
    <name>WordsSection</name>
    <message>
        <source>5. Words (optional)</source>
        <translation>5. Teks (opsional)</translation>
    </message>
    <message>
        <source>Title, e.g. Happy Birthday Zelvi</source>
        <translation>Judul, mis. Selamat Ulang Tahun Zelvi</translation>
    </message>
    <message>
        <source>End line, e.g. With love</source>
        <translation>Kalimat penutup, mis. Dengan cinta</translation>
    </message>
    <message>
        <source>Your name or @handle on every frame (optional)</source>
        <translation>Nama atau @akunmu di setiap bingkai (opsional)</translation>
    </message>
</context>
</TS>
