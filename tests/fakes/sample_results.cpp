// The analysis results the fake cloud completes its jobs with: one per type, every section the
// type shows filled (possible findings included), written about the sample manuscript of the
// end-to-end roads (the harbour, the letters, Margaret, Thomas and Eleanor).
#include "fakes/sample_results.hpp"

namespace quorvel::testing {
namespace {

const char* const CORE = R"({
    "character_analyses": [
        {
            "name": "Margaret", "scene_count": 3,
            "first_appearance": "Chapter 1: The Harbour",
            "last_appearance": "Chapter 2: The House on the Hill",
            "arc_summary": "Margaret begins as the keeper of the letters, guarded and brisk, and ends by letting the narrator open them. Her silence about Eleanor drives the story; her final long look at the narrator is the first moment she lets it go.",
            "consistency_notes": "She reads the first letter aloud at the harbour, yet later refuses to say what Eleanor wrote. Consider a line that shows why she will read one and not the others.",
            "key_relationships": ["Thomas", "Eleanor", "the narrator"]
        },
        {
            "name": "Thomas", "scene_count": 3,
            "first_appearance": "Chapter 1: The Harbour",
            "last_appearance": "Chapter 2: The House on the Hill",
            "arc_summary": "Thomas moves from the late, silent carrier of the crate to the one who finally talks about Eleanor and opens the box. The walk up the hill is his turning point.",
            "consistency_notes": "",
            "key_relationships": ["Margaret", "Eleanor"]
        },
        {
            "name": "Eleanor", "scene_count": 2,
            "first_appearance": "The Letters",
            "last_appearance": "Chapter 2: The House on the Hill",
            "arc_summary": "Eleanor never appears on the page. She is present only through the letters and through what Thomas says of the winter she left, which makes her the story's quiet centre.",
            "consistency_notes": "",
            "key_relationships": ["Margaret", "Thomas"]
        }
    ],
    "timeline_analysis": {
        "structure": "Linear: two consecutive days, told in order by a first-person narrator looking back.",
        "pacing": "Unhurried in the harbour, quicker once the box is taken upstairs, then slowing again for the final reveal.",
        "notes": "The narrator's retrospective voice (\"I have thought about that answer many times since\") signals that years pass after the last scene; the story never says how many.",
        "potential_gaps": [
            "The night between the two chapters passes without a scene: we do not learn whether the narrator slept or returned the box.",
            "How long ago Eleanor left is never fixed, although Thomas speaks of \"the winter she left\"."
        ]
    },
    "plot_thread_analysis": {
        "notes": "One central mystery, who wrote the letters and to whom, carries both chapters; a smaller thread about Eleanor's departure stays open.",
        "threads": [
            {
                "name": "The crate of letters",
                "introduced": "Chapter 1: The Harbour",
                "resolved": "Chapter 2: The House on the Hill",
                "notes": "Set up when Thomas arrives at noon; paid off when every letter turns out to be addressed to the narrator."
            },
            {
                "name": "Why Eleanor left",
                "introduced": "The Letters",
                "resolved": "unresolved",
                "notes": "Raised by Thomas's question and Margaret's silence, then left open. Fine for a short piece; in a longer one readers will expect an answer."
            },
            {
                "name": "Thomas's lateness",
                "introduced": "Chapter 1: The Harbour",
                "resolved": "Chapter 1: The Harbour"
            }
        ]
    }
})";

const char* const STANDARD = R"({
    "overall_assessment": "A compact, atmospheric piece with a clear emotional line: a narrator slowly let into a family secret. The first-person voice is consistent and restrained, and the final image, every letter addressed to the narrator, lands well.\n\nThe main opportunity is Eleanor. She shapes every scene without appearing, and the reader learns almost nothing concrete about her. A few specific details in Thomas's account would make the reveal hit harder.",
    "deep_recommended": true
})";

const char* const DEEP = R"({
    "overall_assessment": "Read sentence by sentence, the manuscript holds together well: the voice never slips, and the small physical details (the fog, the tin box, the buttoned coat) recur with purpose.\n\nThe deep reading found two continuity slips around the box and the weather, and a handful of places where the narrator tells us a feeling the scene already shows.",
    "deep_recommended": false,
    "continuity_errors": {
        "confirmed": [
            {
                "chapter": "The Letters",
                "quote": "I heard the lid of the box close twice.",
                "issue": "The box is closed twice, but nothing shows it being opened again in between.",
                "suggestion": "Have Margaret open the box a second time, or let the narrator hear it open and close once."
            },
            {
                "chapter": "Chapter 2: The House on the Hill",
                "quote": "I stayed on the step until the rain stopped.",
                "issue": "The morning walk up the hill has no rain in it; the rain appears only once the narrator waits on the step.",
                "suggestion": "Mention the first drops during the walk, or let the fog turn to rain at the gate."
            }
        ],
        "possible": [
            "Thomas arrives \"at noon\" while the tide holds the boats \"until noon\": check that the boats were still in when he came.",
            "The narrator takes the box to their room at night, yet it is on the table at the house on the hill the next day; a line showing it carried up the hill would help."
        ]
    },
    "dialogue_analysis": [
        {
            "character": "Margaret",
            "voice_description": "Clipped and deflecting: she answers questions with statements about the future (\"I would know soon enough\").",
            "consistency_notes": "Consistent throughout; her one long silence in the last scene is the strongest line she has.",
            "sample_quotes": ["You will know soon enough.", "Thomas will be late again."]
        },
        {
            "character": "Thomas",
            "voice_description": "Mostly silent in the harbour, then unexpectedly talkative on the hill. The change is the point of his arc.",
            "consistency_notes": "",
            "sample_quotes": ["She left the winter the harbour froze."]
        }
    ],
    "show_tell_instances": {
        "confirmed": [
            {
                "chapter": "Chapter 1: The Harbour",
                "quote": "I was cold, but I did not want to leave before she finished.",
                "issue": "The narrator names the feeling directly where the scene could show it.",
                "suggestion": "Let the hands pushed deeper into the pockets carry the cold, and keep the wish to stay unspoken."
            },
            {
                "chapter": "The Letters",
                "quote": "I wondered what Eleanor had written that Margaret would not say aloud.",
                "issue": "The question the reader is already asking is stated for them.",
                "suggestion": "End the scene on the narrator holding the unopened box."
            }
        ],
        "possible": ["\"I still do not know whether she meant it kindly\" may explain more than the moment needs."]
    },
    "on_the_nose_dialogue": {
        "confirmed": [
            {
                "chapter": "The Letters",
                "quote": "Thomas asked about Eleanor, and Margaret did not answer.",
                "issue": "Reported as a summary, the exchange tells the reader exactly what the tension is.",
                "suggestion": "Give Thomas's actual question and let Margaret answer something else."
            }
        ],
        "possible": ["Margaret's \"soon enough\" is close to a stock phrase; a line only she would say would suit her better."]
    }
})";

const char* const STRUCTURAL = R"({
    "overall_assessment": "Structurally the manuscript is a two-act miniature: discovery at the harbour, revelation at the house. The acts are well balanced, the themes of memory and withheld words run through both, and the ending closes the main question.\n\nThe middle scene, The Letters, is the weakest joint: it restates the mystery rather than advancing it, and it briefly steps outside the narrator's knowledge.",
    "deep_recommended": false,
    "continuity_errors": [
        {
            "chapter": "The Letters",
            "quote": "I heard the lid of the box close twice.",
            "issue": "The box is closed twice without being opened again.",
            "suggestion": "Show it opened a second time."
        }
    ],
    "dialogue_analysis": [
        {
            "character": "Margaret",
            "voice_description": "Clipped and deflecting; her lines push the questions forward in time.",
            "consistency_notes": "",
            "sample_quotes": ["You will know soon enough."]
        },
        {
            "character": "Thomas",
            "voice_description": "Silent, then voluble: the shift marks the move from the first act to the second.",
            "consistency_notes": "The sudden flow of words on the hill could use one line of preparation in the harbour.",
            "sample_quotes": ["She left the winter the harbour froze."]
        }
    ],
    "pacing_map": [
        {"chapter": "Chapter 1: The Harbour", "tension": "medium", "notes": "A patient opening; the crate of letters raises the question early."},
        {"chapter": "The Letters", "tension": "low", "flag": "sag", "notes": "Restates the mystery without moving it; the night with the unopened box could be shorter."},
        {"chapter": "Chapter 2: The House on the Hill", "tension": "high", "flag": "rush", "notes": "The reveal arrives in three sentences; a beat of silence before Thomas opens the box would let it land."}
    ],
    "thematic_analysis": {
        "coherence_notes": "Memory and withheld words are woven through every scene and meet in the final image. The harbour and the fog give the themes a consistent physical form.",
        "themes": [
            {"name": "Memory and retelling", "presence": "dominant", "key_chapters": ["Chapter 1: The Harbour", "Chapter 2: The House on the Hill"], "gaps": ""},
            {"name": "Silence between people", "presence": "secondary", "key_chapters": ["The Letters"], "gaps": "Fades once Thomas starts talking; Margaret's silence could return in the last scene."},
            {"name": "Weather as mood", "presence": "minor", "key_chapters": ["Chapter 1: The Harbour"], "gaps": "The rain in the last scene is not tied to the fog of the first."}
        ]
    },
    "dead_weight_scenes": {
        "confirmed": [
            {
                "chapter": "The Letters",
                "scene": "The narrator alone with the unopened box at night",
                "issue": "The scene repeats the question of the letters without new information or a decision.",
                "suggestion": "Fold the box into the first scene's ending, or give the narrator a choice here (to open it, or to hide it)."
            }
        ],
        "possible": ["The wait on the step in the last chapter is brief but could go if the rain is cut."]
    },
    "pov_breaks": {
        "confirmed": [
            {
                "chapter": "Chapter 2: The House on the Hill",
                "quote": "looking at the harbour as if the fog might give something back",
                "issue": "The narrator reads Margaret's and Thomas's thoughts from behind them.",
                "suggestion": "Keep to what the narrator can see: \"they stood at the window, looking at the harbour\"."
            }
        ],
        "possible": ["\"Margaret looked at me for a long time\" is fine as it stands, but any interpretation added to it would leave the narrator's knowledge."]
    }
})";

}  // namespace

Json sample_analysis_result(std::string_view type) {
    Json result = Json::parse(CORE);
    Json extra = Json::parse(type == "deep" ? DEEP : type == "structural" ? STRUCTURAL : STANDARD);
    for (auto& [key, value] : extra.items())
        result[key] = value;
    return result;
}

}  // namespace quorvel::testing
