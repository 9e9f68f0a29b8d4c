/* What the about dialog says, in eight languages; a language without a record shows English. */

export interface AboutSection {
  title: string;
  paragraphs: string[];
}

export interface AboutText {
  moreInfo: string;
  what: AboutSection;
  how: AboutSection;
  privacy: AboutSection;
}

const en: AboutText = {
  moreInfo: "More info",
  what: {
    title: "What is Quorvel?",
    paragraphs: [
      "Quorvel is an editorial analysis tool. It reads your manuscript the way a thoughtful editor would — tracing character arcs, mapping the timeline, following plot threads — and returns a structured editorial report written in your manuscript's own language.",
      "It doesn't rewrite. It doesn't judge your voice. It asks the questions a good editor asks, so you can answer them on your own terms.",
    ],
  },
  how: {
    title: "How it works",
    paragraphs: [
      "Your manuscript is analysed in three passes.",
      "In the first, Quorvel maps the structure: chapters, scenes, characters, and narrative perspective. In the second, it reads each section in context, tracking character consistency, the shape of the timeline, and how plot threads develop. In the third pass, it synthesises everything into your report.",
      "That report covers four areas: character arcs and consistency, timeline and pacing, open and resolved plot threads, and an overall editorial assessment — all written in the language of your manuscript, regardless of your interface language.",
    ],
  },
  privacy: {
    title: "Privacy",
    paragraphs: [
      "Your manuscript never leaves your computer — it's only sent to the AI briefly for analysis, then immediately discarded. Nothing is stored on any Quorvel server.",
      "Everything Quorvel keeps — your characters, scenes, and analysis results — is saved locally on your computer. No one else has access to it. Not even us.",
    ],
  },
};

const es: AboutText = {
  moreInfo: "Más información",
  what: {
    title: "¿Qué es Quorvel?",
    paragraphs: [
      "Quorvel es una herramienta de análisis editorial. Lee tu manuscrito como lo haría un editor atento —siguiendo los arcos de los personajes, trazando la cronología, rastreando las tramas— y te devuelve un informe editorial estructurado, escrito en el idioma de tu manuscrito.",
      "No reescribe. No juzga tu voz. Plantea las preguntas que plantearía un buen editor, para que puedas responderlas a tu manera.",
    ],
  },
  how: {
    title: "Cómo funciona",
    paragraphs: [
      "Tu manuscrito se analiza en tres pasadas.",
      "En la primera, Quorvel traza la estructura: capítulos, escenas, personajes y perspectiva narrativa. En la segunda, lee cada sección en su contexto y sigue la coherencia de los personajes, la forma de la cronología y la evolución de las tramas. En la tercera pasada, lo sintetiza todo en tu informe.",
      "Ese informe abarca cuatro áreas: arcos y coherencia de los personajes, cronología y ritmo, tramas abiertas y resueltas, y una valoración editorial general, todo escrito en el idioma de tu manuscrito, sea cual sea el idioma de la interfaz.",
    ],
  },
  privacy: {
    title: "Privacidad",
    paragraphs: [
      "Tu manuscrito nunca sale de tu ordenador: solo se envía brevemente a la IA para el análisis y se descarta de inmediato. No se guarda nada en ningún servidor de Quorvel.",
      "Todo lo que Quorvel conserva —tus personajes, escenas y resultados de análisis— se guarda localmente en tu ordenador. Nadie más tiene acceso. Ni siquiera nosotros.",
    ],
  },
};

const fr: AboutText = {
  moreInfo: "En savoir plus",
  what: {
    title: "Qu’est-ce que Quorvel ?",
    paragraphs: [
      "Quorvel est un outil d’analyse éditoriale. Il lit votre manuscrit comme le ferait un éditeur attentif — en suivant les arcs des personnages, en retraçant la chronologie, en démêlant les intrigues — et vous remet un rapport éditorial structuré, rédigé dans la langue de votre manuscrit.",
      "Il ne réécrit pas. Il ne juge pas votre voix. Il pose les questions qu’un bon éditeur poserait, pour que vous puissiez y répondre à votre manière.",
    ],
  },
  how: {
    title: "Comment ça marche",
    paragraphs: [
      "Votre manuscrit est analysé en trois passes.",
      "Dans la première, Quorvel cartographie la structure : chapitres, scènes, personnages et point de vue narratif. Dans la deuxième, il lit chaque partie dans son contexte en suivant la cohérence des personnages, la forme de la chronologie et l’évolution des intrigues. Dans la troisième passe, il fait la synthèse de l’ensemble dans votre rapport.",
      "Ce rapport couvre quatre domaines : les arcs et la cohérence des personnages, la chronologie et le rythme, les intrigues ouvertes et résolues, et une appréciation éditoriale d’ensemble — le tout rédigé dans la langue de votre manuscrit, quelle que soit la langue de l’interface.",
    ],
  },
  privacy: {
    title: "Confidentialité",
    paragraphs: [
      "Votre manuscrit ne quitte jamais votre ordinateur : il n’est envoyé que brièvement à l’IA pour l’analyse, puis aussitôt supprimé. Rien n’est conservé sur un serveur de Quorvel.",
      "Tout ce que Quorvel conserve — vos personnages, vos scènes et les résultats d’analyse — est enregistré localement sur votre ordinateur. Personne d’autre n’y a accès. Pas même nous.",
    ],
  },
};

const de: AboutText = {
  moreInfo: "Mehr erfahren",
  what: {
    title: "Was ist Quorvel?",
    paragraphs: [
      "Quorvel ist ein Werkzeug für die Lektoratsanalyse. Es liest Ihr Manuskript so, wie es eine aufmerksame Lektorin tun würde – es verfolgt die Entwicklung der Figuren, ordnet die Zeitleiste und folgt den Handlungssträngen – und liefert ein strukturiertes Lektoratsgutachten in der Sprache Ihres Manuskripts.",
      "Es schreibt nichts um. Es bewertet nicht Ihre Stimme. Es stellt die Fragen, die ein gutes Lektorat stellt, damit Sie sie auf Ihre eigene Weise beantworten können.",
    ],
  },
  how: {
    title: "So funktioniert es",
    paragraphs: [
      "Ihr Manuskript wird in drei Durchgängen analysiert.",
      "Im ersten erfasst Quorvel die Struktur: Kapitel, Szenen, Figuren und Erzählperspektive. Im zweiten liest es jeden Abschnitt im Zusammenhang und verfolgt die Stimmigkeit der Figuren, die Gestalt der Zeitleiste und die Entwicklung der Handlungsstränge. Im dritten Durchgang fasst es alles in Ihrem Gutachten zusammen.",
      "Das Gutachten umfasst vier Bereiche: Entwicklung und Stimmigkeit der Figuren, Zeitleiste und Tempo, offene und aufgelöste Handlungsstränge sowie eine redaktionelle Gesamteinschätzung – alles in der Sprache Ihres Manuskripts, unabhängig von der Sprache der Oberfläche.",
    ],
  },
  privacy: {
    title: "Datenschutz",
    paragraphs: [
      "Ihr Manuskript verlässt nie Ihren Computer – es wird nur kurz zur Analyse an die KI gesendet und danach sofort verworfen. Auf keinem Server von Quorvel wird etwas gespeichert.",
      "Alles, was Quorvel aufbewahrt – Ihre Figuren, Szenen und Analyseergebnisse –, wird lokal auf Ihrem Computer gespeichert. Niemand sonst hat Zugriff darauf. Nicht einmal wir.",
    ],
  },
};

const it: AboutText = {
  moreInfo: "Maggiori informazioni",
  what: {
    title: "Che cos’è Quorvel?",
    paragraphs: [
      "Quorvel è uno strumento di analisi editoriale. Legge il tuo manoscritto come farebbe un editor attento — seguendo gli archi dei personaggi, ricostruendo la cronologia, tenendo il filo delle trame — e ti restituisce un rapporto editoriale strutturato, scritto nella lingua del tuo manoscritto.",
      "Non riscrive. Non giudica la tua voce. Pone le domande che porrebbe un buon editor, così puoi rispondere a modo tuo.",
    ],
  },
  how: {
    title: "Come funziona",
    paragraphs: [
      "Il tuo manoscritto viene analizzato in tre passaggi.",
      "Nel primo, Quorvel mappa la struttura: capitoli, scene, personaggi e prospettiva narrativa. Nel secondo, legge ogni sezione nel suo contesto, seguendo la coerenza dei personaggi, la forma della cronologia e lo sviluppo delle trame. Nel terzo passaggio, riunisce tutto nel tuo rapporto.",
      "Il rapporto copre quattro aree: archi e coerenza dei personaggi, cronologia e ritmo, trame aperte e risolte, e una valutazione editoriale complessiva — tutto scritto nella lingua del tuo manoscritto, qualunque sia la lingua dell’interfaccia.",
    ],
  },
  privacy: {
    title: "Privacy",
    paragraphs: [
      "Il tuo manoscritto non lascia mai il tuo computer: viene inviato all’IA solo per il breve tempo dell’analisi e poi eliminato subito. Nulla viene conservato su alcun server di Quorvel.",
      "Tutto ciò che Quorvel conserva — i tuoi personaggi, le scene e i risultati delle analisi — viene salvato localmente sul tuo computer. Nessun altro vi ha accesso. Nemmeno noi.",
    ],
  },
};

const ja: AboutText = {
  moreInfo: "詳しく見る",
  what: {
    title: "Quorvelとは？",
    paragraphs: [
      "Quorvelは編集分析ツールです。思慮深い編集者のように原稿を読み込み、登場人物の変化をたどり、時系列を整理し、プロットの筋を追いかけたうえで、原稿と同じ言語で書かれた構造的な編集レポートをお届けします。",
      "書き直しはしません。あなたの文体を評価することもありません。優れた編集者が投げかける問いを示し、あなた自身のやり方で答えを見つけられるようにします。",
    ],
  },
  how: {
    title: "仕組み",
    paragraphs: [
      "原稿は三つの段階で分析されます。",
      "第一段階では、Quorvelが章、場面、登場人物、語りの視点といった構造を把握します。第二段階では、各部分を文脈の中で読み、登場人物の一貫性、時系列の形、プロットの筋の展開を追います。第三段階で、すべてをまとめてレポートに仕上げます。",
      "レポートは四つの領域を扱います。登場人物の変化と一貫性、時系列とペース、未解決・解決済みのプロットの筋、そして全体的な編集評価です。インターフェースの言語にかかわらず、すべて原稿の言語で書かれます。",
    ],
  },
  privacy: {
    title: "プライバシー",
    paragraphs: [
      "原稿があなたのコンピューターから持ち出されることはありません。分析のために一時的にAIへ送られるだけで、すぐに破棄されます。Quorvelのサーバーには何も保存されません。",
      "Quorvelが保持するもの（登場人物、場面、分析結果）はすべて、あなたのコンピューターにローカルで保存されます。ほかの誰もアクセスできません。私たちでさえも。",
    ],
  },
};

const pt: AboutText = {
  moreInfo: "Mais informações",
  what: {
    title: "O que é o Quorvel?",
    paragraphs: [
      "O Quorvel é uma ferramenta de análise editorial. Lê o seu manuscrito como faria um editor atento — acompanhando os arcos das personagens, mapeando a cronologia, seguindo os fios do enredo — e devolve um relatório editorial estruturado, escrito na língua do seu manuscrito.",
      "Não reescreve. Não julga a sua voz. Faz as perguntas que um bom editor faria, para que você possa respondê-las do seu jeito.",
    ],
  },
  how: {
    title: "Como funciona",
    paragraphs: [
      "O seu manuscrito é analisado em três passagens.",
      "Na primeira, o Quorvel mapeia a estrutura: capítulos, cenas, personagens e perspectiva narrativa. Na segunda, lê cada seção no seu contexto, acompanhando a coerência das personagens, a forma da cronologia e o desenvolvimento dos fios do enredo. Na terceira passagem, sintetiza tudo no seu relatório.",
      "O relatório abrange quatro áreas: arcos e coerência das personagens, cronologia e ritmo, fios do enredo em aberto e resolvidos, e uma avaliação editorial geral — tudo escrito na língua do seu manuscrito, independentemente da língua da interface.",
    ],
  },
  privacy: {
    title: "Privacidade",
    paragraphs: [
      "O seu manuscrito nunca sai do seu computador — é enviado à IA apenas brevemente para a análise e descartado de imediato. Nada fica guardado em nenhum servidor do Quorvel.",
      "Tudo o que o Quorvel guarda — as suas personagens, cenas e resultados de análise — fica salvo localmente no seu computador. Mais ninguém tem acesso. Nem mesmo nós.",
    ],
  },
};

const ko: AboutText = {
  moreInfo: "자세히 보기",
  what: {
    title: "Quorvel이란?",
    paragraphs: [
      "Quorvel은 편집 분석 도구입니다. 사려 깊은 편집자처럼 원고를 읽으며 인물의 변화를 따라가고, 타임라인을 정리하고, 플롯의 흐름을 추적한 뒤, 원고와 같은 언어로 작성된 구조적인 편집 보고서를 돌려드립니다.",
      "다시 쓰지 않습니다. 당신의 목소리를 평가하지도 않습니다. 좋은 편집자가 던지는 질문을 던져, 당신만의 방식으로 답할 수 있게 돕습니다.",
    ],
  },
  how: {
    title: "작동 방식",
    paragraphs: [
      "원고는 세 단계에 걸쳐 분석됩니다.",
      "첫 단계에서 Quorvel은 장, 장면, 인물, 서술 시점 등 구조를 파악합니다. 두 번째 단계에서는 각 부분을 맥락 속에서 읽으며 인물의 일관성, 타임라인의 형태, 플롯의 전개를 추적합니다. 세 번째 단계에서 모든 것을 종합해 보고서를 완성합니다.",
      "보고서는 네 가지 영역을 다룹니다. 인물의 변화와 일관성, 타임라인과 속도, 열린 플롯과 해결된 플롯, 그리고 전반적인 편집 평가입니다. 인터페이스 언어와 관계없이 모두 원고의 언어로 작성됩니다.",
    ],
  },
  privacy: {
    title: "개인정보 보호",
    paragraphs: [
      "원고는 결코 당신의 컴퓨터를 떠나지 않습니다. 분석을 위해 잠시 AI에 전송될 뿐이며 곧바로 폐기됩니다. Quorvel 서버에는 아무것도 저장되지 않습니다.",
      "Quorvel이 보관하는 모든 것(인물, 장면, 분석 결과)은 당신의 컴퓨터에 로컬로 저장됩니다. 다른 누구도 접근할 수 없습니다. 저희조차도요.",
    ],
  },
};

export const aboutTexts: Readonly<Record<string, AboutText>> = { en, es, fr, de, it, ja, pt, ko };

export function aboutTextFor(lang: string): AboutText {
  return aboutTexts[lang] ?? en;
}
