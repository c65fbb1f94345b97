<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hi">
<context>
    <name>AboutView</name>
    <message>
        <source>About Sorvida</source>
        <translation>Sorvida के बारे में</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>संस्करण %1</translation>
    </message>
    <message>
        <source>Licence</source>
        <translation>लाइसेंस</translation>
    </message>
    <message>
        <source>Sorvida is free software under the GNU General Public License, version 3 or later. Our songs, icons and screenshots are under Creative Commons Attribution 4.0.</source>
        <translation>Sorvida मुक्त सॉफ़्टवेयर है, जो GNU जनरल पब्लिक लाइसेंस, संस्करण 3 या उसके बाद के किसी संस्करण के अंतर्गत है। हमारे गाने, आइकन और स्क्रीनशॉट Creative Commons एट्रिब्यूशन 4.0 के अंतर्गत हैं।</translation>
    </message>
    <message>
        <source>Credits</source>
        <translation>आभार</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>बंद करें</translation>
    </message>
    <message>
        <source>Made with Qt, FFmpeg, libvips, Pango and Cairo, each under its own free licence. The fonts are Inter and Dancing Script, with Noto Color Emoji, Noto Sans CJK, Noto Sans Arabic, Noto Sans Hebrew, Noto Sans Devanagari and the other Noto Sans fonts for emoji and every script, all under the SIL Open Font License 1.1 (OFL-1.1). Every song in Our music was made by Pelmora.</source>
        <translation>Qt, FFmpeg, libvips, Pango और Cairo से बना, हर एक अपने मुक्त लाइसेंस के तहत। फ़ॉन्ट Inter और Dancing Script हैं, और इमोजी तथा हर लिपि के लिए Noto Color Emoji, Noto Sans CJK, Noto Sans Arabic, Noto Sans Hebrew, Noto Sans Devanagari और बाक़ी Noto Sans फ़ॉन्ट, सभी SIL Open Font License 1.1 (OFL-1.1) के तहत। हमारा संगीत का हर गाना Pelmora ने बनाया है।</translation>
    </message>
</context>
<context>
    <name>CloseQuestion</name>
    <message>
        <source>Close without making the video?</source>
        <translation>वीडियो बनाए बिना बंद करें?</translation>
    </message>
    <message>
        <source>The words you wrote will not be kept.</source>
        <translation>आपके लिखे शब्द नहीं रखे जाएँगे।</translation>
    </message>
    <message>
        <source>The video being made will be stopped.</source>
        <translation>बन रहा वीडियो रोक दिया जाएगा।</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>रद्द करें</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>बंद करें</translation>
    </message>
    <message>
        <source>Close without saving?</source>
        <translation>सहेजे बिना बंद करें?</translation>
    </message>
    <message>
        <source>Your changes to “%1” will not be kept.</source>
        <translation>“%1” में किए गए आपके बदलाव नहीं रखे जाएँगे।</translation>
    </message>
    <message numerus="yes">
        <source>The %n photos you picked and what you chose for them will not be kept.</source>
        <translation>
            <numerusform>आपकी चुनी हुई फ़ोटो और उसके लिए आपके सभी चुनाव नहीं रखे जाएँगे।</numerusform>
            <numerusform>आपकी चुनी हुई %n फ़ोटो और उनके लिए आपके सभी चुनाव नहीं रखे जाएँगे।</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DestinationSection</name>
    <message>
        <source>4. Where will you post it?</source>
        <translation>4. इसे कहाँ पोस्ट करेंगे?</translation>
    </message>
</context>
<context>
    <name>EdgeFades</name>
    <message>
        <source>Scroll back</source>
        <translation>पीछे स्क्रॉल करें</translation>
    </message>
    <message>
        <source>Scroll on</source>
        <translation>आगे स्क्रॉल करें</translation>
    </message>
</context>
<context>
    <name>EffectSection</name>
    <message>
        <source>Effect</source>
        <translation>इफ़ेक्ट</translation>
    </message>
</context>
<context>
    <name>ErrorWords</name>
    <message>
        <source>there is not enough memory</source>
        <translation>पर्याप्त मेमोरी नहीं है</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>यह सामान्य फ़ाइल नहीं है</translation>
    </message>
    <message>
        <source>it is too large</source>
        <translation>यह बहुत बड़ी है</translation>
    </message>
    <message>
        <source>it has no sound</source>
        <translation>इसमें आवाज़ नहीं है</translation>
    </message>
    <message>
        <source>it is not a supported file</source>
        <translation>यह समर्थित फ़ाइल नहीं है</translation>
    </message>
    <message>
        <source>it was stopped before the end</source>
        <translation>इसे अंत से पहले रोक दिया गया</translation>
    </message>
    <message>
        <source>it was not found</source>
        <translation>यह नहीं मिली</translation>
    </message>
    <message>
        <source>permission was denied</source>
        <translation>अनुमति नहीं मिली</translation>
    </message>
    <message>
        <source>the disk is read-only</source>
        <translation>डिस्क केवल पढ़ने के लिए है</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>डिस्क भर गई है</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>यह एक फ़ोल्डर है</translation>
    </message>
    <message>
        <source>the disk could not be written to</source>
        <translation>डिस्क पर लिखा नहीं जा सका</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>something went wrong</source>
        <translation>कुछ गड़बड़ हो गई</translation>
    </message>
    <message>
        <source>“%1” was made by a newer version of Sorvida. Update Sorvida to open it.</source>
        <translation>“%1” Sorvida के नए संस्करण से बनाया गया था। इसे खोलने के लिए Sorvida को अपडेट करें।</translation>
    </message>
    <message>
        <source>“%1” is not a Sorvida project, or it is damaged.</source>
        <translation>“%1” Sorvida प्रोजेक्ट नहीं है, या यह ख़राब हो गया है।</translation>
    </message>
    <message>
        <source>“%1” could not be saved: one of its files has a name that cannot be written.</source>
        <translation>“%1” सहेजा नहीं जा सका: इसकी एक फ़ाइल का नाम लिखा नहीं जा सकता।</translation>
    </message>
    <message>
        <source>The copy of “%1” was removed while the video was being made</source>
        <translation>वीडियो बनते समय “%1” की कॉपी हटा दी गई</translation>
    </message>
    <message>
        <source>“%1” could not be read</source>
        <translation>“%1” पढ़ी नहीं जा सकी</translation>
    </message>
    <message>
        <source>“%1” could not be opened</source>
        <translation>“%1” खोली नहीं जा सकी</translation>
    </message>
    <message>
        <source>“%1” could not be written</source>
        <translation>“%1” लिखी नहीं जा सकी</translation>
    </message>
    <message>
        <source>“%1” is the video itself</source>
        <translation>“%1” ख़ुद वही वीडियो है</translation>
    </message>
    <message>
        <source>“%1” is read-only</source>
        <translation>“%1” केवल पढ़ने के लिए है</translation>
    </message>
    <message>
        <source>“%1” is not a regular file</source>
        <translation>“%1” सामान्य फ़ाइल नहीं है</translation>
    </message>
    <message>
        <source>“%1” is one of the files the video is made from</source>
        <translation>“%1” उन फ़ाइलों में से है जिनसे वीडियो बनता है</translation>
    </message>
    <message>
        <source>the name is empty</source>
        <translation>नाम खाली है</translation>
    </message>
    <message>
        <source>“%1” cannot be used</source>
        <translation>“%1” का उपयोग नहीं हो सकता</translation>
    </message>
    <message>
        <source>“%1” could not be saved</source>
        <translation>“%1” सहेजी नहीं जा सकी</translation>
    </message>
    <message>
        <source>“%1” could not be copied</source>
        <translation>“%1” की कॉपी नहीं बन सकी</translation>
    </message>
    <message>
        <source>could not write to “%1”</source>
        <translation>“%1” में लिखा नहीं जा सका</translation>
    </message>
    <message>
        <source>could not make a working folder in “%1”</source>
        <translation>“%1” में काम का फ़ोल्डर नहीं बन सका</translation>
    </message>
    <message>
        <source>The sound of “%1” could not be read.</source>
        <translation>“%1” की आवाज़ पढ़ी नहीं जा सकी।</translation>
    </message>
    <message>
        <source>The sound of “%1” could not be read: %2.</source>
        <translation>“%1” की आवाज़ पढ़ी नहीं जा सकी: %2।</translation>
    </message>
    <message>
        <source>That video has no sound to use.</source>
        <translation>उस वीडियो में इस्तेमाल करने लायक आवाज़ नहीं है।</translation>
    </message>
    <message>
        <source>The video could not be made: %1.</source>
        <translation>वीडियो नहीं बन सका: %1।</translation>
    </message>
    <message>
        <source>Your photos could not be taken in: %1.</source>
        <translation>आपकी फ़ोटो जोड़ी नहीं जा सकीं: %1।</translation>
    </message>
    <message>
        <source>Your song could not be used: %1.</source>
        <translation>आपका गाना इस्तेमाल नहीं हो सका: %1।</translation>
    </message>
    <message>
        <source>Your video could not be used: %1.</source>
        <translation>आपका वीडियो इस्तेमाल नहीं हो सका: %1।</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>&amp;File</source>
        <translation>फ़ाइल (&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Add Photos…</source>
        <translation>फ़ोटो जोड़ें (&amp;A)…</translation>
    </message>
    <message>
        <source>&amp;New Window</source>
        <translation>नई विंडो (&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Settings…</source>
        <translation>सेटिंग्स (&amp;S)…</translation>
    </message>
    <message>
        <source>&amp;Close Window</source>
        <translation>विंडो बंद करें (&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>बाहर निकलें (&amp;Q)</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>सेटिंग्स</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>मदद (&amp;H)</translation>
    </message>
    <message>
        <source>&amp;About Sorvida</source>
        <translation>Sorvida के बारे में (&amp;A)</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>बिना नाम</translation>
    </message>
    <message>
        <source>&amp;Open Project…</source>
        <translation>प्रोजेक्ट खोलें (&amp;O)…</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>हाल के खोलें (&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Save Project</source>
        <translation>प्रोजेक्ट सहेजें (&amp;S)</translation>
    </message>
    <message>
        <source>Save Project &amp;As…</source>
        <translation>प्रोजेक्ट इस रूप में सहेजें (&amp;A)…</translation>
    </message>
    <message>
        <source>Open a project</source>
        <translation>कोई प्रोजेक्ट खोलें</translation>
    </message>
    <message>
        <source>Sorvida projects</source>
        <translation>Sorvida प्रोजेक्ट</translation>
    </message>
    <message>
        <source>Save the project</source>
        <translation>प्रोजेक्ट सहेजें</translation>
    </message>
    <message>
        <source>Look for the missing files in a folder</source>
        <translation>गायब फ़ाइलें किसी फ़ोल्डर में खोजें</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>संपादन (&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>पूर्ववत करें (&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>फिर से करें (&amp;R)</translation>
    </message>
</context>
<context>
    <name>MainView</name>
    <message>
        <source>Pick photos</source>
        <translation>फ़ोटो चुनें</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>इमेज</translation>
    </message>
    <message>
        <source>Choose a song file</source>
        <translation>गाने की फ़ाइल चुनें</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>ऑडियो</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>सभी फ़ाइलें</translation>
    </message>
    <message>
        <source>Choose a video</source>
        <translation>वीडियो चुनें</translation>
    </message>
    <message>
        <source>Videos</source>
        <translation>वीडियो</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>पूर्वावलोकन</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>हो गया</translation>
    </message>
    <message>
        <source>Page</source>
        <comment>the scroll bar of the window&apos;s page</comment>
        <translation>पृष्ठ</translation>
    </message>
</context>
<context>
    <name>MakeBlock</name>
    <message>
        <source>Make video</source>
        <translation>वीडियो बनाएँ</translation>
    </message>
    <message>
        <source>Photos that can&apos;t be shown: %1. The video will have a plain colour in their place.</source>
        <translation>जो फ़ोटो नहीं दिखाई जा सकतीं: %1। वीडियो में उनकी जगह एक सादा रंग होगा।</translation>
    </message>
</context>
<context>
    <name>MakingOverlay</name>
    <message>
        <source>Cancel</source>
        <translation>रद्द करें</translation>
    </message>
</context>
<context>
    <name>MusicSection</name>
    <message>
        <source>3. Music</source>
        <translation>3. संगीत</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>संगीत</translation>
    </message>
    <message>
        <source>Choose another song</source>
        <translation>दूसरा गाना चुनें</translation>
    </message>
    <message>
        <source>All our songs are free to post anywhere, including Instagram, YouTube and Facebook.</source>
        <translation>हमारे सभी गाने कहीं भी पोस्ट करने के लिए फ़्री हैं, Instagram, YouTube और Facebook पर भी।</translation>
    </message>
    <message>
        <source>Songs from Spotify, Apple Music, JioSaavn and other streaming apps are locked by those apps, so they cannot be used here. Song files (MP3, M4A) work. Popular songs are fine on WhatsApp Status; Instagram, YouTube and Facebook may mute them.</source>
        <translation>Spotify, Apple Music, JioSaavn और दूसरे स्ट्रीमिंग ऐप के गाने उन्हीं ऐप में लॉक रहते हैं, इसलिए उन्हें यहाँ इस्तेमाल नहीं किया जा सकता। गानों की फ़ाइलें (MP3, M4A) चलती हैं। WhatsApp Status पर लोकप्रिय गाने ठीक रहते हैं; Instagram, YouTube और Facebook उन्हें म्यूट कर सकते हैं।</translation>
    </message>
    <message>
        <source>The video is made without sound, with the photos changing on a beat. Add a popular song inside WhatsApp Status, Instagram or TikTok, where the songs are licensed.</source>
        <translation>वीडियो बिना आवाज़ के बनता है, और फ़ोटो बीट पर बदलती हैं। कोई लोकप्रिय गाना WhatsApp Status, Instagram या TikTok के अंदर ही जोड़ें, जहाँ गानों का लाइसेंस होता है।</translation>
    </message>
    <message>
        <source>Beat speed</source>
        <translation>बीट की रफ़्तार</translation>
    </message>
</context>
<context>
    <name>PhotosSection</name>
    <message>
        <source>1. Photos</source>
        <translation>1. फ़ोटो</translation>
    </message>
    <message>
        <source>Took the first 100 photos; 1 more was left out.</source>
        <translation>पहली 100 फ़ोटो ली गईं; 1 और छूट गई।</translation>
    </message>
    <message>
        <source>Took the first 100 photos; %1 more were left out.</source>
        <translation>पहली 100 फ़ोटो ली गईं; %1 और छूट गईं।</translation>
    </message>
    <message>
        <source>Loading photos…</source>
        <translation>फ़ोटो लोड हो रही हैं…</translation>
    </message>
    <message>
        <source>Photos</source>
        <translation>फ़ोटो</translation>
    </message>
    <message>
        <source>Move earlier</source>
        <translation>पहले ले जाएँ</translation>
    </message>
    <message>
        <source>Move later</source>
        <translation>बाद में ले जाएँ</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>हटाएँ</translation>
    </message>
    <message>
        <source>Shuffle</source>
        <translation>शफ़ल करें</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>सब हटाएँ</translation>
    </message>
    <message>
        <source>Pace</source>
        <translation>रफ़्तार</translation>
    </message>
    <message>
        <source>Right-click a photo, or press and hold it, to add words on it, move it or remove it.</source>
        <translation>किसी फ़ोटो पर राइट-क्लिक करें या उसे दबाकर रखें, ताकि उस पर शब्द जोड़ सकें, उसे खिसका सकें या हटा सकें।</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%2 में से %1</translation>
    </message>
</context>
<context>
    <name>PreviewPane</name>
    <message>
        <source>Add photos to see your video here.</source>
        <translation>अपना वीडियो यहाँ देखने के लिए फ़ोटो जोड़ें।</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>रोकें</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>चलाएँ</translation>
    </message>
    <message>
        <source>Beat strip</source>
        <translation>बीट पट्टी</translation>
    </message>
    <message>
        <source>The preview could not be drawn: %1</source>
        <translation>पूर्वावलोकन नहीं बन सका: %1</translation>
    </message>
</context>
<context>
    <name>ProjectAdapter</name>
    <message>
        <source>Add words on this photo…</source>
        <translation>इस फ़ोटो पर शब्द जोड़ें…</translation>
    </message>
    <message>
        <source>Change the words…</source>
        <translation>शब्द बदलें…</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>रोकें</translation>
    </message>
    <message>
        <source>Play %1</source>
        <translation>%1 चलाएँ</translation>
    </message>
    <message>
        <source>Pick photos</source>
        <translation>फ़ोटो चुनें</translation>
    </message>
    <message>
        <source>Add more photos</source>
        <translation>और फ़ोटो जोड़ें</translation>
    </message>
    <message>
        <source>Auto picked %1 for you.</source>
        <translation>आपके लिए अपने-आप %1 चुना गया।</translation>
    </message>
    <message>
        <source>Using %1, which goes with %2.</source>
        <translation>%1 लगाया गया है, जो %2 के साथ जँचता है।</translation>
    </message>
    <message>
        <source>Choose another song</source>
        <translation>दूसरा गाना चुनें</translation>
    </message>
    <message>
        <source>Choose a song file</source>
        <translation>गाने की फ़ाइल चुनें</translation>
    </message>
    <message>
        <source>Choose another video</source>
        <translation>दूसरा वीडियो चुनें</translation>
    </message>
    <message>
        <source>Choose a video</source>
        <translation>वीडियो चुनें</translation>
    </message>
    <message>
        <source>Finding the beat…</source>
        <translation>बीट ढूँढ रहे हैं…</translation>
    </message>
    <message>
        <source>Beat found: %1 per minute</source>
        <translation>बीट मिल गई: %1 प्रति मिनट</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 से.</translation>
    </message>
    <message>
        <source>%1 · up to %2 seconds</source>
        <translation>%1 · ज़्यादा से ज़्यादा %2 सेकंड</translation>
    </message>
    <message>
        <source>Making your video… %1%</source>
        <translation>आपका वीडियो बन रहा है… %1%</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>ऑटो</translation>
    </message>
    <message>
        <source>Style&apos;s own</source>
        <translation>स्टाइल वाला</translation>
    </message>
    <message>
        <source>Not saved: the copy can only go to a folder on this computer.</source>
        <translation>सेव नहीं हुआ: कॉपी सिर्फ़ इसी कंप्यूटर के किसी फ़ोल्डर में जा सकती है।</translation>
    </message>
    <message>
        <source>Not saved: %1.</source>
        <translation>सेव नहीं हुआ: %1।</translation>
    </message>
    <message>
        <source>Saved to %1</source>
        <translation>%1 में सेव हो गया</translation>
    </message>
    <message>
        <source>Too many photos for %1: use up to %2, or pick a longer place</source>
        <translation>%1 के लिए फ़ोटो बहुत ज़्यादा हैं: ज़्यादा से ज़्यादा %2 रखें, या लंबे वीडियो वाली कोई जगह चुनें</translation>
    </message>
    <message>
        <source>Add photos first</source>
        <translation>पहले फ़ोटो जोड़ें</translation>
    </message>
    <message>
        <source>The song “%1” could not be found.</source>
        <translation>गाना “%1” नहीं मिला।</translation>
    </message>
    <message>
        <source>My video</source>
        <translation>मेरा वीडियो</translation>
    </message>
    <message>
        <source>No steady beat found</source>
        <translation>कोई स्थिर बीट नहीं मिली</translation>
    </message>
    <message>
        <source>The sound of “%1” can&apos;t be played. The music stays as it was.</source>
        <translation>“%1” की आवाज़ नहीं चलाई जा सकती। संगीत पहले जैसा ही है।</translation>
    </message>
    <message>
        <source>“%1” can&apos;t be played as a song. The music stays as it was.</source>
        <translation>“%1” को गाने के रूप में नहीं चलाया जा सकता। संगीत पहले जैसा ही है।</translation>
    </message>
    <message numerus="yes">
        <source>%n photos</source>
        <translation>
            <numerusform>%n फ़ोटो</numerusform>
            <numerusform>%n फ़ोटो</numerusform>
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
            <numerusform>%n सेकंड</numerusform>
            <numerusform>%n सेकंड</numerusform>
        </translation>
    </message>
    <message>
        <source>Drop photos to add them</source>
        <translation>फ़ोटो जोड़ने के लिए उन्हें यहाँ छोड़ें</translation>
    </message>
    <message>
        <source>Drop to add the photos and use the video&apos;s sound</source>
        <translation>फ़ोटो जोड़ने और वीडियो की आवाज़ इस्तेमाल करने के लिए यहाँ छोड़ें</translation>
    </message>
    <message>
        <source>Drop the video to use its sound</source>
        <translation>वीडियो की आवाज़ इस्तेमाल करने के लिए उसे यहाँ छोड़ें</translation>
    </message>
    <message>
        <source>Drop to add the photos and use the song</source>
        <translation>फ़ोटो जोड़ने और गाना इस्तेमाल करने के लिए यहाँ छोड़ें</translation>
    </message>
    <message>
        <source>Drop the song to use it</source>
        <translation>गाना इस्तेमाल करने के लिए उसे यहाँ छोड़ें</translation>
    </message>
    <message>
        <source>“%1” is not there, so it was not taken in.</source>
        <translation>“%1” मौजूद नहीं है, इसलिए उसे नहीं लिया गया।</translation>
    </message>
    <message>
        <source>These files are not there, so they were not taken in: %1.</source>
        <translation>ये फ़ाइलें मौजूद नहीं हैं, इसलिए इन्हें नहीं लिया गया: %1।</translation>
    </message>
    <message numerus="yes">
        <source>%n photos could not be found: %1.</source>
        <translation>
            <numerusform>%n फ़ोटो नहीं मिली: %1।</numerusform>
            <numerusform>%n फ़ोटो नहीं मिलीं: %1।</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ProjectNotice</name>
    <message>
        <source>Look in a Folder…</source>
        <translation>किसी फ़ोल्डर में देखें…</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ठीक है</translation>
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
        <translation>एंटर</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>बायाँ</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>दायाँ</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>डिलीट</translation>
    </message>
</context>
<context>
    <name>ResultView</name>
    <message>
        <source>Pause</source>
        <translation>पॉज़ करें</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>चलाएँ</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>स्थिति</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>शेयर करें</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>हो गया</translation>
    </message>
    <message>
        <source>Save a Copy…</source>
        <translation>कॉपी सेव करें…</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>फ़ाइल मैनेजर में दिखाएँ</translation>
    </message>
    <message>
        <source>Open in Default Player</source>
        <translation>डिफ़ॉल्ट प्लेयर में खोलें</translation>
    </message>
    <message>
        <source>Save a copy</source>
        <translation>कॉपी सेव करें</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>सेव करें</translation>
    </message>
    <message>
        <source>MPEG-4 video</source>
        <translation>MPEG-4 वीडियो</translation>
    </message>
    <message>
        <source>Your video is ready</source>
        <translation>आपका वीडियो तैयार है</translation>
    </message>
    <message>
        <source>%1 is in %2</source>
        <translation>%1, %2 में है</translation>
    </message>
    <message>
        <source>No file manager answered. The video is in %1.</source>
        <translation>किसी फ़ाइल मैनेजर ने जवाब नहीं दिया। वीडियो %1 में है।</translation>
    </message>
    <message>
        <source>No video player answered. The video is in %1.</source>
        <translation>किसी वीडियो प्लेयर ने जवाब नहीं दिया। वीडियो %1 में है।</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Settings</source>
        <translation>सेटिंग्स</translation>
    </message>
    <message>
        <source>Request a feature</source>
        <translation>कोई फ़ीचर सुझाएँ</translation>
    </message>
    <message>
        <source>About the music</source>
        <translation>संगीत के बारे में</translation>
    </message>
    <message>
        <source>Every song in Our music was made by Pelmora. You may use it in any video, on any platform, including for business, with no credit needed.</source>
        <translation>‘हमारा संगीत’ के सभी गाने Pelmora ने बनाए हैं। आप इन्हें किसी भी वीडियो में, किसी भी प्लैटफ़ॉर्म पर, बिज़नेस के लिए भी, बिना क्रेडिट दिए इस्तेमाल कर सकते हैं।</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>निजता</translation>
    </message>
    <message>
        <source>Your photos and videos stay on this device. Sorvida has no account and sends nothing anywhere.</source>
        <translation>आपकी फ़ोटो और वीडियो इसी डिवाइस पर रहते हैं। Sorvida में कोई अकाउंट नहीं है और यह कहीं कुछ नहीं भेजता।</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>बंद करें</translation>
    </message>
</context>
<context>
    <name>SongInfo</name>
    <message>
        <source>Start the song at</source>
        <translation>गाना यहाँ से शुरू करें</translation>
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
        <translation>फ़ीड पोस्ट</translation>
    </message>
    <message>
        <source>Square post</source>
        <translation>चौकोर पोस्ट</translation>
    </message>
    <message>
        <source>YouTube / TV (wide)</source>
        <translation>YouTube / TV (चौड़ा)</translation>
    </message>
    <message>
        <source>Just save</source>
        <translation>बस सेव करें</translation>
    </message>
    <message>
        <source>Tall 9:16</source>
        <translation>लंबा 9:16</translation>
    </message>
    <message>
        <source>Feed 4:5</source>
        <translation>फ़ीड 4:5</translation>
    </message>
    <message>
        <source>Square 1:1</source>
        <translation>चौकोर 1:1</translation>
    </message>
    <message>
        <source>Wide 16:9</source>
        <translation>चौड़ा 16:9</translation>
    </message>
    <message>
        <source>Choose Share, then Show in File Manager, and post it in WhatsApp as My status. To add a popular song, tap ♪ at the top in WhatsApp.</source>
        <translation>‘शेयर करें’ चुनें, फिर ‘फ़ाइल मैनेजर में दिखाएँ’, और इसे WhatsApp में My status के रूप में पोस्ट करें। कोई लोकप्रिय गाना जोड़ने के लिए WhatsApp में ऊपर ♪ पर टैप करें।</translation>
    </message>
    <message>
        <source>Choose Share, then Show in File Manager, and upload it to Instagram as a Reel. Tap the music button there to add a trending song.</source>
        <translation>‘शेयर करें’ चुनें, फिर ‘फ़ाइल मैनेजर में दिखाएँ’, और इसे Instagram पर Reel के रूप में अपलोड करें। ट्रेंडिंग गाना जोड़ने के लिए वहाँ म्यूज़िक बटन पर टैप करें।</translation>
    </message>
    <message>
        <source>Choose Share, then Show in File Manager, and add it to your Instagram story. Add a song with the music sticker.</source>
        <translation>‘शेयर करें’ चुनें, फिर ‘फ़ाइल मैनेजर में दिखाएँ’, और इसे अपनी Instagram story में जोड़ें। म्यूज़िक स्टिकर से गाना जोड़ें।</translation>
    </message>
    <message>
        <source>Choose Share, then Show in File Manager, and upload it to TikTok. Add a sound there if you like.</source>
        <translation>‘शेयर करें’ चुनें, फिर ‘फ़ाइल मैनेजर में दिखाएँ’, और इसे TikTok पर अपलोड करें। चाहें तो वहाँ कोई साउंड जोड़ें।</translation>
    </message>
    <message>
        <source>Choose Share, then Show in File Manager, and upload it to YouTube as a Short.</source>
        <translation>‘शेयर करें’ चुनें, फिर ‘फ़ाइल मैनेजर में दिखाएँ’, और इसे YouTube पर Short के रूप में अपलोड करें।</translation>
    </message>
    <message>
        <source>Choose Share, then Show in File Manager, and upload it to Facebook as a Reel.</source>
        <translation>‘शेयर करें’ चुनें, फिर ‘फ़ाइल मैनेजर में दिखाएँ’, और इसे Facebook पर Reel के रूप में अपलोड करें।</translation>
    </message>
    <message>
        <source>Choose Share to save a copy or show it in the file manager, then upload it where you post.</source>
        <translation>कॉपी सेव करने या फ़ाइल मैनेजर में दिखाने के लिए ‘शेयर करें’ चुनें, फिर जहाँ आप पोस्ट करते हैं, वहाँ अपलोड करें।</translation>
    </message>
    <message>
        <source>Choose Share to save a copy or show it in the file manager, then upload it (Instagram, Facebook, LinkedIn).</source>
        <translation>कॉपी सेव करने या फ़ाइल मैनेजर में दिखाने के लिए ‘शेयर करें’ चुनें, फिर इसे अपलोड करें (Instagram, Facebook, LinkedIn)।</translation>
    </message>
    <message>
        <source>It is kept in your Videos folder, in Sorvida. Upload it on YouTube, or choose Share, then Open in Default Player.</source>
        <translation>यह आपके वीडियो फ़ोल्डर में, Sorvida के अंदर रखा है। इसे YouTube पर अपलोड करें, या ‘शेयर करें’ चुनें, फिर ‘डिफ़ॉल्ट प्लेयर में खोलें’।</translation>
    </message>
    <message>
        <source>Saved videos are in your Videos folder, in Sorvida.</source>
        <translation>सेव किए गए वीडियो आपके वीडियो फ़ोल्डर में, Sorvida के अंदर हैं।</translation>
    </message>
    <message>
        <source>Slower</source>
        <translation>धीमा</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>सामान्य</translation>
    </message>
    <message>
        <source>Faster</source>
        <translation>तेज़</translation>
    </message>
    <message>
        <source>None</source>
        <translation>कोई नहीं</translation>
    </message>
    <message>
        <source>Vivid</source>
        <translation>चटकीला</translation>
    </message>
    <message>
        <source>Warm</source>
        <translation>गर्म</translation>
    </message>
    <message>
        <source>Cool</source>
        <translation>ठंडा</translation>
    </message>
    <message>
        <source>Vintage</source>
        <translation>विंटेज</translation>
    </message>
    <message>
        <source>Black &amp; White</source>
        <translation>ब्लैक एंड व्हाइट</translation>
    </message>
    <message>
        <source>Film</source>
        <translation>फ़िल्म</translation>
    </message>
    <message>
        <source>Dreamy Glow</source>
        <translation>सपनीली चमक</translation>
    </message>
    <message>
        <source>Light Leaks</source>
        <translation>लाइट लीक</translation>
    </message>
    <message>
        <source>Beat Pulse</source>
        <translation>बीट पल्स</translation>
    </message>
    <message>
        <source>Glitch</source>
        <translation>ग्लिच</translation>
    </message>
    <message>
        <source>Sparkles</source>
        <translation>चमक-दमक</translation>
    </message>
    <message>
        <source>Happy</source>
        <translation>खुशनुमा</translation>
    </message>
    <message>
        <source>Romantic</source>
        <translation>रोमांटिक</translation>
    </message>
    <message>
        <source>Birthday</source>
        <translation>जन्मदिन</translation>
    </message>
    <message>
        <source>Festive</source>
        <translation>त्योहार</translation>
    </message>
    <message>
        <source>Travel</source>
        <translation>सफ़र</translation>
    </message>
    <message>
        <source>Party</source>
        <translation>पार्टी</translation>
    </message>
    <message>
        <source>Calm</source>
        <translation>शांत</translation>
    </message>
    <message>
        <source>Devotional</source>
        <translation>भक्ति</translation>
    </message>
    <message>
        <source>Cinematic</source>
        <translation>सिनेमाई</translation>
    </message>
    <message>
        <source>Quick Cuts</source>
        <translation>तेज़ कट</translation>
    </message>
    <message>
        <source>Our music</source>
        <translation>हमारा संगीत</translation>
    </message>
    <message>
        <source>My music</source>
        <translation>मेरा संगीत</translation>
    </message>
    <message>
        <source>From a video</source>
        <translation>किसी वीडियो से</translation>
    </message>
    <message>
        <source>No music</source>
        <translation>कोई संगीत नहीं</translation>
    </message>
    <message>
        <source>Pick some photos to start</source>
        <translation>शुरू करने के लिए कुछ फ़ोटो चुनें</translation>
    </message>
    <message>
        <source>Bright, bouncy pop</source>
        <translation>चमकदार, उछलता पॉप</translation>
    </message>
    <message>
        <source>Tender piano and soft strings</source>
        <translation>कोमल पियानो और मधुर तार-वाद्य</translation>
    </message>
    <message>
        <source>Cheerful and full of smiles</source>
        <translation>खुशनुमा और मुस्कानों से भरा</translation>
    </message>
    <message>
        <source>Bells, claps and celebration</source>
        <translation>घंटियाँ, तालियाँ और जश्न</translation>
    </message>
    <message>
        <source>Easy acoustic groove</source>
        <translation>सहज अकूस्टिक ग्रूव</translation>
    </message>
    <message>
        <source>Four-on-the-floor dance</source>
        <translation>हर ताल पर धमक वाला डांस</translation>
    </message>
    <message>
        <source>Gentle ambient calm</source>
        <translation>कोमल, शांत परिवेशी संगीत</translation>
    </message>
    <message>
        <source>Warm drone, bells and prayer</source>
        <translation>गर्म गूँज, घंटियाँ और प्रार्थना</translation>
    </message>
    <message>
        <source>Sweeping strings and big drums</source>
        <translation>उमड़ते तार-वाद्य और बड़े ढोल</translation>
    </message>
    <message>
        <source>Fast, punchy energy</source>
        <translation>तेज़, दमदार ऊर्जा</translation>
    </message>
</context>
<context>
    <name>StyleSection</name>
    <message>
        <source>2. Style</source>
        <translation>2. स्टाइल</translation>
    </message>
</context>
<context>
    <name>ThumbCell</name>
    <message>
        <source>Photo %1</source>
        <translation>फ़ोटो %1</translation>
    </message>
    <message>
        <source>Can&apos;t be shown</source>
        <translation>दिखाई नहीं जा सकती</translation>
    </message>
</context>
<context>
    <name>WordsEditor</name>
    <message>
        <source>Words on this photo</source>
        <translation>इस फ़ोटो पर शब्द</translation>
    </message>
    <message>
        <source>e.g. Goa, 2026</source>
        <translation>जैसे: गोवा, 2026</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>सेव करें</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>रद्द करें</translation>
    </message>
</context>
<context>
    <name>WordsSection</name>
    <message>
        <source>5. Words (optional)</source>
        <translation>5. शब्द (वैकल्पिक)</translation>
    </message>
    <message>
        <source>Title, e.g. Happy Birthday Zelvi</source>
        <translation>टाइटल, जैसे: हैप्पी बर्थडे ज़ेल्वी</translation>
    </message>
    <message>
        <source>End line, e.g. With love</source>
        <translation>आख़िरी लाइन, जैसे: ढेर सारे प्यार के साथ</translation>
    </message>
    <message>
        <source>Your name or @handle on every frame (optional)</source>
        <translation>हर फ़्रेम पर आपका नाम या @हैंडल (वैकल्पिक)</translation>
    </message>
</context>
</TS>
