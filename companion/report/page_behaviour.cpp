/*
 * Holds the report page's stylesheet and two scripts as raw strings that the page embeds inline.
 * They share the page's markup and window.reportErrors. error_recorder runs in the head and
 * creates that array before anything can fail, and the self-test in player_script reads it at the
 * end. player_script looks up its elements once when it starts, so it must come after the markup
 * it names. A narrow page stacks the sections, and a wide one places the player beside the curves.
 */
#include "report/page_behaviour.hpp"

namespace rate::inspect {

// ".stack > div" puts every layer and the frame into grid cell 1/1, so they lie over one another
// and the hidden attribute decides which layer shows. The frame comes last, so it is drawn on top.
// #marker is placed absolutely inside .curve: the page sets its top and height, and the player
// sets its left. It ignores the pointer. From 1100px wide, the player spans two rows beside the
// rate and slip sections.
const char* const report_style = R"(
body { margin: 0 auto; max-width: 1480px; padding: 16px 20px 32px; color: #1d1d1d;
  background: #fff; font: 15px/1.45 "DejaVu Sans", sans-serif; }
h1 { font-size: 1.5em; margin: 0 0 0.2em; }
h2 { font-size: 1.15em; margin: 0 0 0.5em; }
header p, footer { margin: 0; color: #555; }
main { display: grid; gap: 28px; margin-top: 20px; grid-template-columns: minmax(0, 1fr);
  grid-template-areas: "warnings" "player" "rate" "slip" "summary"; }
@media (min-width: 1100px) {
  main { grid-template-columns: minmax(0, 1fr) minmax(0, 1fr);
    grid-template-areas: "warnings warnings" "player rate" "player slip" "summary summary"; }
}
#warnings { grid-area: warnings; }
#player { grid-area: player; }
#moment-rate { grid-area: rate; }
#final-slip { grid-area: slip; }
#summary { grid-area: summary; }
section { min-width: 0; }
svg { display: block; width: 100%; height: auto; }
.controls { display: flex; flex-wrap: wrap; align-items: center; gap: 8px 14px;
  margin-bottom: 8px; }
.controls input { flex: 1 1 180px; min-width: 0; margin: 0; }
.controls button { min-width: 5.5em; font: inherit; padding: 2px 10px; }
#now { flex: 0 0 auto; min-width: 11em; font-variant-numeric: tabular-nums; }
.stack { display: grid; background: #fff; }
.stack > div { grid-area: 1 / 1; min-width: 0; }
.curve { position: relative; }
#marker { position: absolute; width: 2px; margin-left: -1px; background: #c0392b;
  pointer-events: none; }
.note { margin: 0.4em 0 0; color: #555; font-size: 0.9em; }
.scroll { overflow-x: auto; }
table { border-collapse: collapse; font-size: 13px; font-variant-numeric: tabular-nums; }
th, td { padding: 2px 8px; text-align: right; white-space: nowrap;
  border-bottom: 1px solid #e4e4e4; }
th { border-bottom-color: #999; }
tr.total td { font-weight: bold; border-top: 1px solid #999; }
ul { margin: 0.6em 0 0; padding-left: 1.2em; }
pre { margin: 0; padding: 8px; overflow-x: auto; background: #f6f6f6; font-size: 13px; }
footer { margin-top: 28px; font-size: 0.85em; }
)";

// The error listener is registered for the capture phase because errors from failed element loads
// do not bubble. Such events carry no message, so the node name of the failing element is recorded
// in its place. Loads that the page's policy blocks are recorded with their address.
const char* const error_recorder = R"(
window.reportErrors = [];
window.addEventListener("error", (e) => {
  window.reportErrors.push(e.message || "a " + (e.target && e.target.nodeName) + " failed");
}, true);
document.addEventListener("securitypolicyviolation", (e) => {
  window.reportErrors.push("blocked " + e.blockedURI);
});
)";

// show(i) hides every layer except i and brings the slider, its aria text, #now and the marker's
// left (data-x as a percentage) into line. It then fires "shown". layer_of takes the last layer
// whose window is at most the value: with windows 1, 3, 5 a value of 4 gives the layer of window
// 3, and anything below the first gives layer 0. Play starts over from the first layer when at the
// last, steps every 500 ms and pauses at the end. Any slider input pauses playback.
const char* const player_script = R"(
(() => {
  "use strict";
  const layers = Array.from(document.querySelectorAll("#player .layer"));
  const slider = document.getElementById("window");
  const button = document.getElementById("play");
  const now = document.getElementById("now");
  const marker = document.getElementById("marker");
  const player = document.getElementById("player");
  let at = 0;
  let timer = null;

  function show(i) {
    at = i;
    layers.forEach((layer, k) => { layer.hidden = k !== i; });
    const layer = layers[i];
    slider.value = layer.dataset.window;
    slider.setAttribute("aria-valuetext", layer.dataset.label);
    now.textContent = layer.dataset.label;
    if (marker) {
      marker.hidden = layer.dataset.x === undefined;
      if (!marker.hidden) marker.style.left = 100 * Number(layer.dataset.x) + "%";
    }
    player.dispatchEvent(new Event("shown"));
  }
  // The layer of the window the slider names, or of the last one before it.
  function layer_of(window) {
    let found = 0;
    layers.forEach((layer, k) => { if (Number(layer.dataset.window) <= window) found = k; });
    return found;
  }
  function pause() {
    clearInterval(timer);
    timer = null;
    button.textContent = "Play";
    button.setAttribute("aria-pressed", "false");
  }
  // Half a second a window, as the animation; from the first again after the last.
  function play() {
    if (at === layers.length - 1) show(0);
    timer = setInterval(() => { if (at + 1 < layers.length) show(at + 1); else pause(); }, 500);
    button.textContent = "Pause";
    button.setAttribute("aria-pressed", "true");
  }
  slider.addEventListener("input", () => { pause(); show(layer_of(Number(slider.value))); });
  button.addEventListener("click", () => { if (timer === null) play(); else pause(); });
  // An address ending in #window=8 opens at window 8: a link to a moment.
  const asked = /^#window=(\d+)$/.exec(location.hash);
  show(asked ? layer_of(Number(asked[1])) : 0);
  if (location.hash === "#selftest") selftest();

  function selftest() {
    const lines = [];
    const step = (name) => {
      const shown = layers.filter((layer) => !layer.hidden).map((layer) => layer.dataset.window);
      const left = marker && !marker.hidden ? parseFloat(marker.style.left) : "none";
      lines.push("step " + name + " window=" + shown.join(",") + " value=" + slider.value +
                 " marker=" + left + " button=" + button.textContent + " now=" + now.textContent);
    };
    const move = (value) => {
      slider.value = value;
      slider.dispatchEvent(new Event("input"));
    };
    const finish = () => {
      const parts = {
        about: "#about", warnings: "#warnings", player: "#player", "moment-rate": "#moment-rate",
        "final-slip": "#final-slip", summary: "#summary", controls: "#player .controls",
        stack: "#player .stack", play: "#play", slider: "#window", now: "#now",
        curve: "#moment-rate .curve", marker: "#marker", table: "#summary .scroll",
        footer: "footer",
      };
      for (const [name, selector] of Object.entries(parts)) {
        const element = document.querySelector(selector);
        const r = element ? element.getBoundingClientRect() : null;
        lines.push(r ? ["box", name, r.left, r.top + scrollY, r.width, r.height].join(" ")
                     : "box " + name + " none");
      }
      const ids = Array.from(document.querySelectorAll("[id]"), (e) => e.id);
      const root = document.documentElement;
      lines.push("page width=" + root.clientWidth + " scroll=" + root.scrollWidth +
                 " ids=" + ids.length + " unique=" + new Set(ids).size + " resources=" +
                 performance.getEntriesByType("resource").length);
      window.reportErrors.forEach((e) => lines.push("error " + e));
      lines.push("done errors=" + window.reportErrors.length);
      const out = document.createElement("pre");
      out.id = "selftest";
      out.textContent = lines.join("\n");
      document.body.append(out);
    };
    const wait = (ms) => new Promise((done) => setTimeout(done, ms));
    // Two windows shown from now on, or ten seconds gone.
    const twice = () => new Promise((done) => {
      let count = 0;
      player.addEventListener("shown", () => { if (++count === 2) done(); });
      setTimeout(done, 10000);
    });
    (async () => {
      step("start");
      move(slider.max);
      step("slider-last");
      move(slider.min);
      step("slider-first");
      const played = twice();
      button.click();
      await played;
      step("played");
      button.click();
      step("paused");
      await wait(1000);
      step("still");
      finish();
    })();
  }
})();
)";

}  // namespace rate::inspect
