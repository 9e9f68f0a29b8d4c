/*
 * Every back-end command the page sends, with its argument keys exactly as they go over the
 * bridge. Optional values are sent as null, never left out. Each accessToken is whatever the
 * caller passes (the in-memory token at the moment of sending), null when there is none.
 */
import { invoke } from "./invoke";
import type { AnalysisCache, AnalysisType, AuthTokens, Character, Manuscript, Scene, SceneCharacter } from "./records";

type Token = string | null;

export const getManuscripts = () => invoke<Manuscript[]>("get_manuscripts");

export const getManuscript = (id: string) => invoke<Manuscript | null>("get_manuscript", { id });

export const deleteManuscriptCommand = (id: string) => invoke<null>("delete_manuscript", { id });

export const updateManuscript = (manuscriptId: string, title: string, author: string | null) =>
  invoke<null>("update_manuscript", { manuscriptId, title, author });

export const getScenes = (manuscriptId: string) => invoke<Scene[]>("get_scenes", { manuscriptId });

export const getCharacters = (manuscriptId: string) => invoke<Character[]>("get_characters", { manuscriptId });

export const getSceneCharacters = (manuscriptId: string) =>
  invoke<SceneCharacter[]>("get_scene_characters", { manuscriptId });

export const getAnalysisCache = (manuscriptId: string, versionHash: string, analysisType: string | null = null) =>
  invoke<AnalysisCache | null>("get_analysis_cache", { manuscriptId, versionHash, analysisType });

export const importManuscriptCommand = (filePath: string) => invoke<Manuscript>("import_manuscript", { filePath });

export const deleteAnalysisCacheByType = (manuscriptId: string, analysisType: string) =>
  invoke<null>("delete_analysis_cache_by_type", { manuscriptId, analysisType });

export const runAnalysis = (manuscriptId: string, accessToken: Token = null, analysisType: AnalysisType = "standard") =>
  invoke<AnalysisCache>("run_analysis", { manuscriptId, accessToken, analysisType });

export const verifyPendingCharacters = (manuscriptId: string, accessToken: Token = null) =>
  invoke<number>("verify_pending_characters", { manuscriptId, accessToken });

export const addCharacter = (manuscriptId: string, name: string, aliases: string | null) =>
  invoke<Character>("add_character", { manuscriptId, name, aliases });

export const deleteCharacter = (characterId: string) => invoke<null>("delete_character", { characterId });

export const approveCharacter = (characterId: string) => invoke<null>("approve_character", { characterId });

export const mergeCharacters = (sourceId: string, targetId: string) =>
  invoke<null>("merge_characters", { sourceId, targetId });

export const setNarrator = (manuscriptId: string, narratorName: string | null) =>
  invoke<null>("set_narrator", { manuscriptId, narratorName });

export const getCreditBalance = (accessToken: Token, email: string | null = null) =>
  invoke<number>("get_credit_balance", { accessToken, email });

export const authTryRefresh = () => invoke<AuthTokens>("auth_try_refresh");

export const authLogin = () => invoke<null>("auth_login");

export const authLogout = () => invoke<null>("auth_logout");

export const createCheckoutSession = (accessToken: Token, packageId: string) =>
  invoke<string>("create_checkout_session", { accessToken, packageId });

export const submitFeedback = (body: string, accessToken: Token = null) =>
  invoke<null>("submit_feedback", { body, accessToken });
