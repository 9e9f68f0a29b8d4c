import { describe, expect, it } from "vitest";
import { decodeJwtPayload } from "./jwt";

const b64url = (text: string) =>
  btoa(String.fromCharCode(...new TextEncoder().encode(text)))
    .replace(/\+/g, "-")
    .replace(/\//g, "_")
    .replace(/=+$/, "");
const token = (payload: string) => `h.${b64url(payload)}.s`;

describe("decodeJwtPayload", () => {
  it("reads UTF-8 names", () => {
    expect(decodeJwtPayload(token('{"name":"Zoë Łukasz 陈","email":"z@x.y"}'))).toEqual({
      name: "Zoë Łukasz 陈",
      email: "z@x.y",
    });
  });

  it("reads Base64url characters", () => {
    // "?>" encodes to Pz4 and ">?" to Pj8: both need the url-safe alphabet only when padded differently.
    const payload = '{"a":"??>>~~"}';
    expect(decodeJwtPayload(token(payload))).toEqual({ a: "??>>~~" });
  });

  it.each([
    ["two parts", "a.b"],
    ["four parts", "a.b.c.d"],
    ["length 1 mod 4", "h.abcde.s"],
    ["not Base64", "h.%%%%.s"],
    ["not JSON", `h.${b64url("nope")}.s`],
    ["not UTF-8", `h.${btoa("\xff\xfe")}.s`],
    ["not an object", `h.${b64url("[1]")}.s`],
  ])("%s gives null", (_name, value) => {
    expect(decodeJwtPayload(value)).toBeNull();
  });
});
