/*
 * Holds the word and punctuation lists as constant arrays private to this source file and
 * publishes each one as a span, so users can loop over a list without copying it or knowing its
 * length. The spans point at arrays that live as long as the program, and no code has to run to
 * set them up, so they can be read even during static initialisation elsewhere. Entries are stored
 * as written, and any case folding is left to the code that compares them. Including the header
 * matters here: its extern declarations give these const spans external linkage.
 */
#include "extractor/word_tables.hpp"

namespace quorvel::extractor {
namespace {

// Weekdays (en, es, fr, de), months (en, es, fr, de), continents, compass words,
// book-structure words (en, es), answers and interjections, Spanish adverbs, Spanish and French
// nouns, Greek letters. Some months stand twice, as they are spelt alike in two languages.
constexpr std::string_view NON_NAME[] = {
    "Monday",    "Tuesday",   "Wednesday", "Thursday",   "Friday",    "Saturday",  "Sunday",
    "Lunes",     "Martes",    "Miércoles", "Jueves",     "Viernes",   "Sábado",    "Domingo",
    "Lundi",     "Mardi",     "Mercredi",  "Jeudi",      "Vendredi",  "Samedi",    "Dimanche",
    "Montag",    "Dienstag",  "Mittwoch",  "Donnerstag", "Freitag",   "Samstag",   "Sonntag",
    "January",   "February",  "March",     "April",      "May",       "June",      "July",
    "August",    "September", "October",   "November",   "December",  "Enero",     "Febrero",
    "Marzo",     "Abril",     "Mayo",      "Junio",      "Julio",     "Agosto",    "Septiembre",
    "Octubre",   "Noviembre", "Diciembre", "Janvier",    "Février",   "Mars",      "Avril",
    "Juin",      "Juillet",   "Août",      "Septembre",  "Octobre",   "Novembre",  "Décembre",
    "Januar",    "Februar",   "März",      "April",      "Juni",      "Juli",      "August",
    "September", "Oktober",   "November",  "Dezember",   "Africa",    "America",   "Antarctica",
    "Asia",      "Australia", "Europe",    "Oceania",    "Europa",    "América",   "Américas",
    "África",    "Antártida", "North",     "South",      "East",      "West",      "Northern",
    "Southern",  "Eastern",   "Western",   "Northeast",  "Northwest", "Southeast", "Southwest",
    "Chapter",   "Part",      "Section",   "Book",       "Volume",    "Prologue",  "Epilogue",
    "Interlude", "Capítulo",  "Parte",     "Sección",    "Libro",     "Epílogo",   "Prólogo",
    "Yes",       "No",        "Oh",        "Ah",         "Ha",        "Ok",        "Okay",
    "Hoy",       "Ayer",      "Mañana",    "Ahora",      "Aquí",      "Allí",      "Allá",
    "Acá",       "Antes",     "Después",   "Entonces",   "Siempre",   "Nunca",     "Jamás",
    "También",   "Tampoco",   "Plaza",     "Calle",      "Avenida",   "Ciudad",    "País",
    "Mundo",     "Tierra",    "Cielo",     "Mar",        "Río",       "Viaje",     "Vuelo",
    "Camino",    "Tiempo",    "Noche",     "Vida",       "Muerte",    "Amor",      "Guerra",
    "Miedo",     "Fuego",     "Silencio",  "Oscuridad",  "Destino",   "Sueño",     "Voyage",
    "Nuit",      "Temps",     "Amour",     "Mort",       "Guerre",    "Peur",      "Feu",
    "Silence",   "Destin",    "Rêve",      "Alpha",      "Beta",      "Gamma",     "Delta",
    "Epsilon",   "Zeta",      "Eta",       "Theta",      "Iota",      "Kappa",     "Lambda",
    "Mu",        "Nu",        "Xi",        "Omicron",    "Pi",        "Rho",       "Sigma",
    "Tau",       "Upsilon",   "Phi",       "Chi",        "Psi",       "Omega",
};

// Articles (en, es, fr, it, de, pt), then prepositions (es, fr, de, it, ru). Words shared by
// two languages stand twice.
constexpr std::string_view STOP[] = {
    "a",        "an",    "the",   "el",    "la",     "los",  "las",   "un",    "una",   "unos",
    "unas",     "al",    "del",   "le",    "les",    "un",   "une",   "des",   "du",    "au",
    "aux",      "il",    "lo",    "gli",   "le",     "un",   "una",   "del",   "della", "degli",
    "delle",    "dal",   "dalla", "der",   "die",    "das",  "dem",   "den",   "des",   "ein",
    "eine",     "einen", "einem", "einer", "eines",  "o",    "os",    "um",    "umas",  "uns",
    "do",       "da",    "dos",   "das",   "no",     "na",   "nos",   "nas",   "ao",    "aos",
    "às",       "en",    "desde", "hacia", "hasta",  "ante", "de",    "por",   "con",   "sin",
    "para",     "sobre", "bajo",  "vers",  "depuis", "nach", "durch", "über",  "unter", "neben",
    "zwischen", "nella", "nelle", "negli", "nello",  "nel",  "sulla", "sulle", "sugli", "sullo",
    "sul",      "в",     "на",    "из",    "из-за",  "к",    "от",    "до",    "по",    "при",
    "через",    "между",
};

// English, Spanish, French, German, Italian, Portuguese, Russian, Chinese, Japanese, Korean.
constexpr std::string_view VERBS[] = {
    "said",       "asked",      "replied",  "whispered", "shouted",     "cried",     "answered",
    "muttered",   "exclaimed",  "called",   "continued", "added",       "snapped",   "hissed",
    "murmured",   "breathed",   "sighed",   "laughed",   "smiled",      "nodded",    "dijo",
    "preguntó",   "respondió",  "susurró",  "gritó",     "contestó",    "murmuró",   "dit",
    "demanda",    "répondit",   "chuchota", "cria",      "murmura",     "sagte",     "fragte",
    "antwortete", "flüsterte",  "rief",     "murmelte",  "disse",       "chiese",    "rispose",
    "sussurrò",   "gridò",      "mormorò",  "perguntou", "respondeu",   "sussurrou", "gritou",
    "murmurou",   "сказал",     "сказала",  "спросил",   "спросила",    "ответил",   "ответила",
    "прошептал",  "прошептала", "крикнул",  "крикнула",  "пробормотал", "说",        "道",
    "问",         "答",         "喊",       "叫",        "言った",      "聞いた",    "答えた",
    "叫んだ",     "말했다",     "물었다",   "대답했다",
};

// , ; : " - “ „ « ( [
constexpr char32_t OPENING[] = {U',',      U';',      U':',      U'"', U'-',
                                U'\u201C', U'\u201E', U'\u00AB', U'(', U'['};

}  // namespace

// is_non_name puts these into a set of lowered words, so order and repeats have no effect there.
// One matching word refuses the whole name: "May Parker" fails because of "May", so a new entry
// also refuses longer names that contain it. An entry must be a single word, since names are
// looked up word by word, and accents count: "Rio" does not match "Río".
const std::span<const std::string_view> NON_NAME_WORDS = NON_NAME;
// The exact comparison means that an entry has to be in lower case to match a lower-case word, and
// that "The" does not match "the". Repeats do not change what is in the list, but removing a word
// means removing each copy: "un" stands three times. "из-за" holds a hyphen, so it can match only
// where the preceding word is cut with its hyphen kept.
const std::span<const std::string_view> PRECEDING_STOP_WORDS = STOP;
// Where one verb begins another, the shorter stands first, as with "сказал" and "сказала" or "叫"
// and "叫んだ". Code that takes the first entry the text starts with therefore stops at the shorter
// one, and must check what follows if it needs the whole word. Sizes are in bytes: "сказал" has 6
// letters but takes 12 bytes.
const std::span<const std::string_view> SPEECH_VERBS = VERBS;
// These are whole code points, not bytes: U+201C takes three bytes in UTF-8, so text has to be
// decoded before it is compared with them. The dash in the list is the plain hyphen; the em dash,
// the full stop and the blank are not in it.
const std::span<const char32_t> OPENING_PUNCTUATION = OPENING;

}  // namespace quorvel::extractor
