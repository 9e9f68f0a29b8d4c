/*
 * Runs detect_language_code on known texts and checks the code it returns, or that it returns
 * nothing. One table of prose feeds all but the last test; the passages are used whole, cut to a
 * number of characters or joined. The mixtures probe where the sampled part of a text ends, when
 * the script of the letters settles the answer, and how a second script affects the rest. Cuts go
 * through prefix_bytes, which turns a character count into a byte length, so no UTF-8 character is
 * split.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/language.hpp"
#include "text/utf8.hpp"

namespace quorvel::text {
namespace {

// Tests pick entries of the array below by position: 0 is English, 3 German, 6 Russian and 7
// Chinese. A new language belongs at the end, since inserting one earlier would silently change
// what those tests read.
struct Sample {
    const char* code;
    const char* text;
};

// A few sentences of ordinary prose per language.
const Sample SAMPLES[] = {
    {"en",
     "The rain had not stopped for three days, and the harbour was full of boats that would not "
     "go out. She walked along the quay with her hands in her pockets, thinking about the letter "
     "that had come that morning and about what her brother would say when he read it. Nobody "
     "in the village knew where he had been all winter."},
    {"es",
     "La lluvia no había parado en tres días y el puerto estaba lleno de barcas que no querían "
     "salir. Ella caminaba por el muelle con las manos en los bolsillos, pensando en la carta que "
     "había llegado aquella mañana y en lo que diría su hermano cuando la leyera. Nadie en el "
     "pueblo sabía dónde había estado durante todo el invierno."},
    {"fr",
     "La pluie ne s'était pas arrêtée depuis trois jours, et le port était plein de bateaux qui "
     "ne voulaient pas sortir. Elle marchait le long du quai, les mains dans les poches, en "
     "pensant à la lettre qui était arrivée ce matin et à ce que dirait son frère quand il la "
     "lirait. Personne au village ne savait où il avait passé tout l'hiver."},
    {"de",
     "Der Regen hatte seit drei Tagen nicht aufgehört, und der Hafen war voller Boote, die nicht "
     "hinausfahren wollten. Sie ging mit den Händen in den Taschen den Kai entlang und dachte an "
     "den Brief, der am Morgen gekommen war, und daran, was ihr Bruder sagen würde, wenn er ihn "
     "las. Niemand im Dorf wusste, wo er den ganzen Winter gewesen war."},
    {"pt",
     "A chuva não tinha parado havia três dias, e o porto estava cheio de barcos que não queriam "
     "sair. Ela caminhava pelo cais com as mãos nos bolsos, pensando na carta que tinha chegado "
     "naquela manhã e no que o irmão diria quando a lesse. Ninguém na aldeia sabia onde ele "
     "tinha estado durante todo o inverno, nem com quem."},
    {"it",
     "La pioggia non si era fermata da tre giorni, e il porto era pieno di barche che non "
     "volevano uscire. Lei camminava lungo la banchina con le mani in tasca, pensando alla "
     "lettera che era arrivata quella mattina e a quello che avrebbe detto suo fratello quando "
     "l'avesse letta. Nessuno in paese sapeva dove fosse stato per tutto l'inverno."},
    {"ru",
     "Дождь не прекращался уже три дня, и гавань была полна лодок, которые не хотели выходить в "
     "море. Она шла по набережной, засунув руки в карманы, и думала о письме, которое пришло "
     "утром, и о том, что скажет её брат, когда прочтёт его. Никто в деревне не знал, где он "
     "провёл всю зиму и с кем."},
    {"zh",
     "雨已经下了三天了，港口里停满了不肯出海的船。她双手插在口袋里，沿着码头慢慢地走着，心里想着"
     "早上收到的那封信，也想着哥哥读到它的时候会说些什么。村子里没有人知道他整个冬天去了哪里，也"
     "没有人敢问。她停下来看着灰色的海面，风把她的头发吹乱了。远处的灯塔还亮着，可是没有一条船回"
     "来。她想起小时候和哥哥一起在这里等父亲的日子。那时候他们总是坐在石阶上，一边吃着母亲做的饼"
     "，一边数着回港的船。父亲的船总是最后一个回来，哥哥说那是因为父亲是最勇敢的渔夫。后来父亲再"
     "也没有回来，哥哥就不再说话了。他开始一个人出海，一去就是好几天。母亲每天晚上都在窗前点一盏"
     "灯，说这样他就能找到回家的路。现在母亲也不在了，只剩下她一个人守着这间老房子。她把信从口袋"
     "里拿出来，又读了一遍。信上的字不多，可是每一个字都让她的心跳得更快。她知道自己必须在天黑之"
     "前做出决定。"},
    {"ja",
     "雨はもう三日も降り続いていて、港には出ようとしない船がいっぱいだった。彼女はポケットに"
     "手を入れたまま岸壁を歩き、朝届いた手紙のことや、兄がそれを読んだら何と言うだろうかという"
     "ことを考えていた。兄が冬の間どこにいたのか、村の誰も知らなかった。彼女は立ち止まって灰色"
     "の海を見つめた。風が髪を乱した。遠くの灯台はまだ光っていたが、戻ってくる船は一隻もなかった"
     "。"},
    {"ko",
     "비는 사흘째 그치지 않았고, 항구에는 나가려 하지 않는 배들로 가득했다. 그녀는 주머니에 "
     "손을 넣은 채 부두를 따라 걸으며 아침에 온 편지와 오빠가 그것을 읽으면 무슨 말을 할지 "
     "생각했다. 마을의 누구도 그가 겨울 내내 어디에 있었는지 알지 못했다. 그녀는 멈춰 서서 "
     "잿빛 바다를 바라보았다. 바람이 그녀의 머리카락을 흩뜨렸다. 멀리 등대는 아직 빛나고 "
     "있었지만 돌아오는 배는 한 척도 없었다."},
};

TEST(Language, DetectsEachOfTheTenLanguages) {
    for (const auto& sample : SAMPLES)
        EXPECT_EQ(detect_language_code(sample.text), sample.code) << sample.code;
}

TEST(Language, BlankSamplesGiveNothing) {
    EXPECT_EQ(detect_language_code(""), std::nullopt);
    // U+3000, the ideographic space, counts as blank like the ASCII characters around it.
    EXPECT_EQ(detect_language_code(" \n\t\u3000 "), std::nullopt);
    // Only the first 2,000 characters are looked at: white space there hides the prose after it.
    std::string hidden(2000, ' ');
    // The English starts at character 2,001. The same passage alone gives "en" in the first test,
    // so an empty result here shows that leading blanks use up the sample instead of being trimmed
    // first.
    hidden += SAMPLES[0].text;
    EXPECT_EQ(detect_language_code(hidden), std::nullopt);
}

TEST(Language, OnlyTheFirstTwoThousandCharactersCount) {
    // 2,000 characters of Russian, then English: the sample is Russian only. Each Cyrillic
    // letter takes two bytes, so a byte cut would let English in.
    std::string text;
    // Whole passages are added, so the loop can overshoot 2,000 characters; the resize below cuts
    // the surplus and puts the first English letter right after the limit.
    while (count_chars(text) < 2000)
        text += std::string(SAMPLES[6].text) + " ";
    // resize takes bytes, and 2,000 characters of mostly Cyrillic text fill well over 2,000 of
    // them. Passing 2000 itself would keep too little Russian and could split a letter.
    text.resize(prefix_bytes(text, 2000));
    // About 6,000 characters of English follow, three times the Russian, so a detector that read
    // past the limit would see mostly English.
    for (int i = 0; i < 20; ++i)
        text += SAMPLES[0].text;
    EXPECT_EQ(detect_language_code(text), "ru");
}

TEST(Language, HanKanaAndHangulDecideByScript) {
    const std::string zh = SAMPLES[7].text;
    // About thirty Latin letters spread through Chinese prose, as in a novel that names brands.
    std::string zh_with_latin;
    std::size_t pos = 0;
    for (const char* word : {"iPhone ", "GPS ", "Wi-Fi ", "OK ", "Starbucks ", "New York "}) {
        // The bytes before pos are counted as characters, 30 are added, and the sum is turned back
        // into a byte offset. The six words thus land after characters 30, 60 and so on up to 180
        // of the Chinese passage.
        std::size_t cut = prefix_bytes(zh, count_chars(zh.substr(0, pos)) + 30);
        zh_with_latin += zh.substr(pos, cut - pos) + word;
        pos = cut;
    }
    zh_with_latin += zh.substr(pos);
    // Without kana or Hangul, Han must make up at least half of the letters: two of four in 東京 ab
    // are enough, two of five in 東京 abc are not.
    struct Case {
        std::string text;
        std::optional<std::string> code;
    } cases[] = {
        {zh_with_latin, "zh"},      {"東京へ", "ja"},  // any kana: Japanese
        {"東京タワー", "ja"},                          // katakana
        {"한국語는 문자", "ko"},                       // Hangul with a Han letter
        {"東京 ab", "zh"},                             // half the letters
        {"東京 abc", std::nullopt},                    // fewer: the detector decides
        {"12 。 34", std::nullopt},                    // no letters at all
    };
    for (const auto& c : cases) {
        // An empty code asks just that the answer is not "zh": nothing and another language are
        // both accepted.
        if (c.code)
            EXPECT_EQ(detect_language_code(c.text), c.code) << c.text;
        else
            EXPECT_NE(detect_language_code(c.text), "zh") << c.text;
    }
}

TEST(Language, LettersOfOtherScriptsDoNotPullTheDetector) {
    auto first = [](std::string_view text, std::size_t chars) {
        return std::string(text.substr(0, prefix_bytes(text, chars)));
    };
    // Russian prose and an English line after it: more Cyrillic letters than Latin ones, but
    // together they read as English (or German) to the fingerprints.
    for (const char* other : {SAMPLES[0].text, SAMPLES[3].text}) {
        // All 271 characters lie within the 2,000 that are read, so the result rests on the mix of
        // scripts and not on the cut.
        std::string mixed = first(SAMPLES[6].text, 150) + " " + first(other, 120);
        EXPECT_EQ(detect_language_code(mixed), "ru") << mixed;
    }
    // English prose quoting Russian.
    EXPECT_EQ(detect_language_code(std::string(SAMPLES[0].text) + " " + SAMPLES[6].text), "en");
}

TEST(Language, ChineseWithoutKanaIsNeverJapanese) {
    // Classical Chinese (a public-domain novel) that the Japanese fingerprint scores best.
    const char* classical =
        "土，叵耐那方\n眾生愚蠢，毀謗真言，不識我法門之旨要，怠慢了瑜迦之正宗。怎麼得一個"
        "有法\n力的，去東土尋一個善信，教他苦歷千山，詢經萬水，到我處求取真經，永傳東\n土"
        "，勸化眾生，卻乃是個山大的福緣，海深的善慶。誰肯去走一遭來？」當有觀\n音菩薩行近"
        "蓮臺，禮佛三匝道：「弟子不才，願上東土尋一個取經人來也。」諸\n眾抬頭觀看，那菩薩"
        "：\n理圓四德，智滿金身。纓絡垂珠翠，香環結寶明。烏雲巧疊盤龍髻，繡帶輕飄彩\n鳳翎"
        "。碧玉紐，素羅袍，祥光籠罩﹔錦絨裙，金落索，瑞氣遮迎。眉如小月，眼\n似雙星。玉面"
        "天生喜，朱脣一點紅。淨瓶甘露年年盛，斜插垂楊歲歲青。解八難\n，度群生，大慈憫：故"
        "鎮太山，居南海，救苦尋聲，萬稱萬應，千聖千靈。蘭心\n欣紫竹，蕙性愛香藤。他是落伽"
        "山上慈悲主，潮音洞裏活觀音。\n\n如來見了，心中大喜道：「別個是也去不得。須是觀音"
        "尊者，神通廣大，方可去\n得。」菩薩道：「弟子此去東土，有甚言語吩咐？」如來道：「"
        "這一去，要踏看\n路道，不許在霄漢中行。須是要半雲半霧，目過山水，謹記程途遠近之數"
        "，叮嚀\n那取經人。但恐善信難行，我與你五件寶貝。」即命阿儺、迦葉取出錦襴袈裟一\n"
        "領。九環錫杖一根，對菩薩言曰：「這袈裟、";
    // The passage has Han characters, punctuation and line breaks but no kana. It is in
    // traditional characters, unlike the simplified passage in the table, so it covers the other
    // way of writing Chinese.
    EXPECT_EQ(detect_language_code(classical), "zh");
}

}  // namespace
}  // namespace quorvel::text
