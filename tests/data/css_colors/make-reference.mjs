// Writes reference.tsv: CSS color texts and the sRGB bytes an independent library gives for them,
// for the unit test that compares our reader with it. Not needed to build or test; run it only to
// change the table, in a throwaway folder outside the repository:
//   mkdir /tmp/ref && cp make-reference.mjs /tmp/ref && cd /tmp/ref
//   npm init -y && npm install colorjs.io@0.5.2 && node make-reference.mjs
//   cp /tmp/ref/reference.tsv <this folder>
// Left out on purpose, where the library differs from what browsers do (the unit tests check these
// by hand): rgb() values beyond 0-255 (browsers clamp them before anything else), none as the hue of
// hsl()/hwb() or as the alpha, numbers for the saturation of hsl(), rgb() with four comma values.
import Color from "colorjs.io";
import { writeFileSync } from "node:fs";

const texts = [
    // hex with alpha, named colors
    "#f008", "#ff000080", "#0000", "#12345678", "#ABCDEF", "rebeccapurple", "transparent", "ReBeccaPurple",
    // rgb() and rgba() in both syntaxes
    "rgb(255 0 0)", "rgb(255 0 0 / 50%)", "rgb(255 0 0 / 0.25)", "rgba(0 128 255 / .75)", "rgb(10% 20% 30%)",
    "rgb(12.5 99.9 200.4)", "rgb(none 100 200)", "rgb(50% 128 25%)",
    "rgb(100.5%, 0%, 0%)", "rgba(10, 20, 30, 40%)",
    // hsl() and hsla() with angle units
    "hsl(120 100% 25%)", "hsl(120deg 100% 50% / 0.5)", "hsl(0.5turn 100% 50%)", "hsl(200grad 100% 50%)",
    "hsl(3.14159rad 100% 50%)", "hsl(-90 50% 50%)", "hsl(480 60% 40%)", 
    "hsla(30.5, 80%, 45%, 0.3)", "hsl(30deg, 80%, 45%)", 
    // hwb()
    "hwb(0 0% 0%)", "hwb(120 20% 30%)", "hwb(240 10% 10% / 0.6)", "hwb(90deg 60% 60%)", "hwb(200 0 50)",
    "hwb(330.5 25.3% 7.1%)",
    // lab() and lch()
    "lab(50 50 0)", "lab(70 0 70)", "lab(46.2775% -47.5621 48.5837)", "lab(29.2345% 39.3825 20.0664)",
    "lab(52.2345% 40.1645 59.9971 / .5)", "lab(0 0 0)", "lab(100 0 0)", "lab(120 0 0)", "lab(50% 80% -60%)",
    "lab(60 -100 40)", "lab(85 20 100)", "lab(none 20 30)",
    "lch(50 30 120)", "lch(54.29 106.84 40.86)", "lch(29.2345% 44.2 27.04)", "lch(70 60 250deg)",
    "lch(60 150 300)", "lch(50% 50% 0.25turn)", "lch(80 200 90)", "lch(40 40 none)",
    // oklab() and oklch()
    "oklch(62.8% 0.2577 29.23)", "oklch(0.7 0.1 200)", "oklch(50% 0.4 145)", "oklch(0.9 0.37 100)",
    "oklch(40.1% 0.123 21.57 / 0.5)", "oklch(0.6 50% 270deg)", "oklch(1 0 0)", "oklch(0.2 0.3 300)",
    "oklab(0.628 0.2249 0.1258)", "oklab(50% -0.1 0.1)", "oklab(0.8 -40% 30%)", "oklab(0.45 0.3 -0.3)",
    "oklab(0.7 0 0 / 25%)",
    // color() in every predefined space
    "color(srgb 1 0.5 0)", "color(srgb 50% 25% 100% / 0.5)", "color(srgb 1.2 0.5 -0.1)",
    "color(srgb-linear 0.5 0.2 0.8)", "color(display-p3 1 0 0)", "color(display-p3 0 1 0)",
    "color(display-p3 0.5 0.4 0.3)", "color(display-p3 1 1 0 / 40%)", "color(a98-rgb 0.2 0.8 0.4)",
    "color(a98-rgb 1 0 0)", "color(prophoto-rgb 0.4 0.3 0.2)", "color(prophoto-rgb 0 0 1)",
    "color(rec2020 0.6 0.3 0.1)", "color(rec2020 0 1 0)", "color(xyz 0.2 0.3 0.4)",
    "color(xyz-d65 0.9505 1 1.089)", "color(xyz-d50 0.3 0.2 0.1)", "color(xyz-d50 0.9642 1 0.8252)",
    "color(display-p3 none 0.5 0.5)",
];

const lines = ["# text\tR\tG\tB\tA (bytes; written by make-reference.mjs with colorjs.io 0.5.2, CSS gamut mapping)"];
for (const text of texts) {
    const c = new Color(text).to("srgb").toGamut({ method: "css" });
    const bytes = c.coords.map(v => Math.round(Math.min(1, Math.max(0, Number.isNaN(v) ? 0 : v)) * 255));
    const alpha = Number.isNaN(+c.alpha) ? 0 : +c.alpha;
    lines.push([text, ...bytes, Math.round(alpha * 255)].join("\t"));
}
writeFileSync(new URL("reference.tsv", import.meta.url), lines.join("\n") + "\n");
