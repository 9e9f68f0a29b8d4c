/* The credit packs on offer, in display order. Only the id goes to the back end; the price labels are fixed texts. */

export interface CreditPack {
  id: string;
  credits: number;
  price: string;
  nameKey: string;
}

export const creditPacks: readonly CreditPack[] = [
  { id: "pack_1", credits: 1, price: "$5", nameKey: "settings.credits_pack_1_name" },
  { id: "pack_3", credits: 3, price: "$12", nameKey: "settings.credits_pack_3_name" },
  { id: "pack_5", credits: 5, price: "$20", nameKey: "settings.credits_pack_5_name" },
];

/** Selected whenever the screen opens. */
export const DEFAULT_PACK_ID = "pack_3";
