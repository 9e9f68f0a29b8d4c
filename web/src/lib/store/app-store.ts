/*
 * The page's one global store. Created once when the script loads; a reload starts it afresh.
 * Writes merge the given fields into the current state (shallow), so every action writes
 * its result into the state as it stands when the reply arrives.
 */
import { create } from "zustand";
import {
  deleteManuscriptCommand,
  getCreditBalance,
  getManuscripts,
  importManuscriptCommand,
} from "@/lib/bridge/commands";
import { failureText } from "@/lib/bridge/transport";
import { openFileDialog } from "@/lib/bridge/plugins";
import type { Manuscript } from "@/lib/bridge/records";
import type { Notice } from "@/lib/i18n/notice";

export interface RunningAnalysis {
  manuscriptId: string;
  type: string;
  startedAt: number;
  /** The stored result of the run's type is gone: from here on a row of that type is the run's. */
  resultCleared: boolean;
}

/** How the last run that ended with its marker went: its failure, null when it succeeded. */
export interface EndedRun extends RunName {
  failure: Notice | null;
}

export interface AppData {
  manuscripts: Manuscript[];
  isLoading: boolean;
  isImporting: boolean;
  error: string | null;
  runningAnalysis: RunningAnalysis | null;
  /** Read by a screen that resumed the run: the run's own reply went to the screen that started it. */
  endedRun: EndedRun | null;
  creditBalance: number | null;
}

export interface AppActions {
  loadManuscripts(): Promise<void>;
  /** `filterName` names the dialog's filter of manuscript files, in the interface language. */
  importManuscript(filterName: string): Promise<Manuscript | null>;
  deleteManuscript(id: string): Promise<void>;
  clearError(): void;
  /** A failure for the library's banner, as the back end worded it. */
  showError(text: string): void;
  /** Marks a run as under way, stamped with the current time; returns the marker. */
  setRunningAnalysis(manuscriptId: string, type: string): RunningAnalysis;
  /**
   * Ends the marker. Given a run, only while the marker still names that run (same manuscript
   * and start), so a run that ends never clears the marker of a newer one. Its `failure`, if
   * any, is kept as `endedRun` for a screen that resumed the run.
   */
  clearRunningAnalysis(run?: RunName, failure?: Notice | null): void;
  /** Notes that the run has deleted the old result of its type, while the marker still names it. */
  markResultCleared(run: RunName): void;
  /** A balance just read by a screen. */
  setCreditBalance(balance: number): void;
  fetchCreditBalance(accessToken: string | null, email?: string | null): Promise<void>;
  /** Forgets the signed-out user's data; a running analysis marker stays for its screen. */
  resetForSignOut(): void;
}

export type AppState = AppData & AppActions;

export const initialAppData: AppData = {
  manuscripts: [],
  isLoading: false,
  isImporting: false,
  error: null,
  runningAnalysis: null,
  endedRun: null,
  creditBalance: null,
};

/** The files an import reads: Word documents and Scrivener projects. */
const MANUSCRIPT_EXTENSIONS = ["docx", "scrivx"];

/** Opens the file dialog and imports the picked source; null when the user cancelled. */
export async function importManuscriptFile(filterName: string): Promise<Manuscript | null> {
  const picked = await openFileDialog([{ name: filterName, extensions: MANUSCRIPT_EXTENSIONS }]);
  if (picked === null || picked === undefined) return null;
  const path = typeof picked === "string" ? picked : picked.path;
  return importManuscriptCommand(path);
}

// Balance reads run side by side (the checkout poll does not wait for its previous read), and
// their answers can come back in any order: the store keeps the answer of the newest read taken
// in, so an older answer arriving late never replaces a newer balance.
let balanceReadsStarted = 0;
let balanceReadShown = 0;

/** A run as the markers name it: its manuscript and its start. */
export type RunName = Pick<RunningAnalysis, "manuscriptId" | "startedAt">;

/** Whether the marker (or an ended run) is that run's: the same manuscript and the same start. */
export function namesRun(marker: RunName | null, run: RunName): boolean {
  return marker !== null && marker.manuscriptId === run.manuscriptId && marker.startedAt === run.startedAt;
}

export const useAppStore = create<AppState>()((set, get) => ({
  ...initialAppData,

  async loadManuscripts() {
    set({ isLoading: true, error: null });
    try {
      const manuscripts = await getManuscripts();
      set({ manuscripts, isLoading: false });
    } catch (failure) {
      set({ isLoading: false, error: failureText(failure) });
    }
  },

  async importManuscript(filterName) {
    set({ isImporting: true, error: null });
    try {
      const record = await importManuscriptFile(filterName);
      if (record === null) {
        set({ isImporting: false });
        return null;
      }
      set((state) => ({ manuscripts: [record, ...state.manuscripts], isImporting: false }));
      return record;
    } catch (failure) {
      set({ isImporting: false, error: failureText(failure) });
      return null;
    }
  },

  async deleteManuscript(id) {
    await deleteManuscriptCommand(id);
    set((state) => ({ manuscripts: state.manuscripts.filter((m) => m.id !== id) }));
  },

  clearError() {
    set({ error: null });
  },

  showError(text) {
    set({ error: text });
  },

  setRunningAnalysis(manuscriptId, type) {
    const runningAnalysis = { manuscriptId, type, startedAt: Date.now(), resultCleared: false };
    set({ runningAnalysis });
    return runningAnalysis;
  },

  clearRunningAnalysis(run, failure = null) {
    const marker = get().runningAnalysis;
    if (run && !namesRun(marker, run)) return;
    const endedRun =
      marker === null ? null : { manuscriptId: marker.manuscriptId, startedAt: marker.startedAt, failure };
    set({ runningAnalysis: null, endedRun });
  },

  markResultCleared(run) {
    const marker = get().runningAnalysis;
    if (marker !== null && namesRun(marker, run)) set({ runningAnalysis: { ...marker, resultCleared: true } });
  },

  setCreditBalance(creditBalance) {
    // A balance read elsewhere is the newest: a read already under way cannot replace it.
    balanceReadShown = ++balanceReadsStarted;
    set({ creditBalance });
  },

  async fetchCreditBalance(accessToken, email) {
    const read = ++balanceReadsStarted;
    try {
      const creditBalance = await getCreditBalance(accessToken, email ?? null);
      if (read < balanceReadShown) return;
      balanceReadShown = read;
      set({ creditBalance });
    } catch {
      // The screens keep showing the balance they had.
    }
  },

  resetForSignOut() {
    set({ manuscripts: [], error: null, creditBalance: null });
  },
}));
