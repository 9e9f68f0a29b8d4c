import { describe, expect, it } from "vitest";
import { checkoutErrorKey } from "./checkout-error";

describe("checkout error message", () => {
  it.each([
    [
      "backend unreachable: error sending request for url (https://api/v1/credits/checkout)",
      "settings.credits_checkout_error_network",
    ],
    ["backend unreachable: ", "settings.credits_checkout_error_network"],
    ["backend error 401: unauthorized", "settings.credits_checkout_error_auth"],
    ["backend error 403: ", "settings.credits_checkout_error_auth"],
    ["backend error 500: ", "settings.credits_checkout_error"],
    ["backend error 4010: odd", "settings.credits_checkout_error_auth"],
    ["backend error 404: backend unreachable:", "settings.credits_checkout_error"],
    ["missing approval_url in response", "settings.credits_checkout_error"],
    ["error decoding response body", "settings.credits_checkout_error"],
    ["Failed to open url: no handler", "settings.credits_checkout_error"],
    ["Backend unreachable: capitalised", "settings.credits_checkout_error"],
    ["", "settings.credits_checkout_error"],
  ])("%j shows %s", (failure, key) => {
    expect(checkoutErrorKey(failure)).toBe(key);
  });
});
