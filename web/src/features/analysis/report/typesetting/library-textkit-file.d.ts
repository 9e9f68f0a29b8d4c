// The library's layout module by its file, so that the report's own stand-in can wrap it.
declare module "@react-pdf/textkit/lib/textkit.js" {
  export * from "@react-pdf/textkit";
  export { default } from "@react-pdf/textkit";
}
