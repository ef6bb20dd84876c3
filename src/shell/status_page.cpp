// The status page: one file with its style and script, drawn from
// /status.json once a second, so it needs nothing but the game.
#include "shell/status_http_answer.h"

// The literal lives as long as the program, so the pointer stays valid; the text must not contain
// the raw string's closing mark, )page followed by a quote. In the script, poll sets its next
// timer only after an answer or a failure, so polls don't overlap. The screenshot's changing query
// makes the browser load it again, at least two seconds apart. The rate graph has one unit per
// second and ends at the right: 60 entries start at x 540. A set rate of 50 turns amber below 49.
// Text put in through innerHTML must pass esc first.
const char* StatusPageHtml() {
  return R"page(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Mezrin status</title>
<style>
:root { color-scheme: dark; --bg:#101418; --card:#1a2027; --line:#2c353f; --text:#e6edf3; --dim:#8b98a5;
  --good:#3fb950; --bad:#f85149; --warn:#d29922; --accent:#58a6ff; }
* { box-sizing: border-box; }
body { margin:0; background:var(--bg); color:var(--text); font:16px/1.4 system-ui, sans-serif; }
header { padding:12px 16px; display:flex; justify-content:space-between; align-items:baseline; flex-wrap:wrap; gap:4px 12px; }
h1 { font-size:20px; margin:0; }
h2 { font-size:13px; margin:0 0 8px; color:var(--dim); text-transform:uppercase; letter-spacing:.06em; font-weight:600; }
main { display:grid; gap:12px; padding:0 12px 16px; grid-template-columns:repeat(auto-fit, minmax(300px, 1fr)); }
section { background:var(--card); border-radius:10px; padding:12px; }
.big { font-size:26px; font-weight:600; }
.dim { color:var(--dim); font-size:14px; }
.good { color:var(--good); } .bad { color:var(--bad); } .warn { color:var(--warn); }
svg { width:100%; height:auto; display:block; }
table { width:100%; border-collapse:collapse; }
td { padding:4px 0; border-bottom:1px solid var(--line); }
td:last-child { text-align:right; font-variant-numeric:tabular-nums; }
img { width:100%; display:block; border-radius:6px; background:#000; aspect-ratio:4/3; }
ul { margin:0; padding-left:18px; }
.axis { display:flex; justify-content:space-between; font-size:12px; border-top:1px solid var(--line); margin-bottom:6px; }
#stale { display:none; background:var(--bad); color:#fff; padding:8px 16px; font-weight:600; }
</style>
</head>
<body>
<div id="stale"></div>
<header><h1>Mezrin <span class="dim" id="version"></span></h1><span class="dim" id="uptime"></span></header>
<main>
<section><h2>Scene</h2><div class="big" id="scene">&ndash;</div><div class="dim" id="sceneFor"></div></section>
<section><h2 id="fieldTitle">Tracker</h2>
<svg id="field" viewBox="-4 -4 264 264"></svg><div class="dim" id="fieldNote"></div></section>
<section><h2>Pass rate, last 10 minutes</h2><div><span class="big" id="rate">&ndash;</span> <span class="dim" id="rateSet"></span></div>
<svg id="rates" viewBox="0 0 600 120" preserveAspectRatio="none" style="height:120px"></svg>
<div class="dim axis"><span>10 min ago</span><span>now</span></div>
<div class="dim" id="missed"></div></section>
<section><h2>Peers</h2><table id="peers"></table></section>
<section><h2>What the visitors see</h2><img id="shot" alt="the last frame shown"></section>
<section><h2>Visitors today</h2><div id="stats" class="dim"></div></section>
<section><h2>Pack</h2><div id="warnings"></div></section>
</main>
<script>
"use strict";
const $ = (id) => document.getElementById(id);
const esc = (t) => String(t).replace(/[&<>"]/g, (c) => ({"&":"&amp;","<":"&lt;",">":"&gt;","\"":"&quot;"}[c]));
function span(s) {
  s = Math.max(0, Math.floor(s));
  const h = Math.floor(s / 3600), m = Math.floor(s / 60) % 60, r = s % 60;
  return h > 0 ? h + " h " + m + " min" : m > 0 ? m + " min " + r + " s" : r + " s";
}
function field(d) {
  const Y = (y) => y;
  let g = '<rect x="0" y="0" width="255" height="255" rx="6" fill="#0b0f13" stroke="#2c353f"/>';
  for (let v = 64; v < 255; v += 64)
    g += '<line x1="' + v + '" y1="0" x2="' + v + '" y2="255" stroke="#1f262e"/><line x1="0" y1="' + v +
         '" x2="255" y2="' + v + '" stroke="#1f262e"/>';
  const c = d.centre;
  g += '<g stroke="#d29922" stroke-width="1.5"><line x1="' + (c[0] - 9) + '" y1="' + Y(c[1]) + '" x2="' + (c[0] + 9) +
       '" y2="' + Y(c[1]) + '"/><line x1="' + c[0] + '" y1="' + Y(c[1] - 9) + '" x2="' + c[0] + '" y2="' + Y(c[1] + 9) +
       '"/></g>';
  const t = d.trail;
  for (let i = 1; i < t.length; i++)
    g += '<line x1="' + t[i - 1][0] + '" y1="' + Y(t[i - 1][1]) + '" x2="' + t[i][0] + '" y2="' + Y(t[i][1]) +
         '" stroke="#58a6ff" stroke-width="2.5" stroke-linecap="round" opacity="' + (0.1 + 0.8 * i / t.length).toFixed(2) + '"/>';
  const p = d.position, heard = d.position_from !== "tracker" || (d.tracker >= 0 && d.tracker_heard === 1);
  g += '<circle cx="' + p[0] + '" cy="' + Y(p[1]) + '" r="7" fill="' + (heard ? "#3fb950" : "#8b98a5") + '" stroke="#fff" stroke-width="1.5"/>';
  $("field").innerHTML = g;
  $("fieldTitle").textContent = d.position_from === "tracker" ? "Tracker" : "Player (" + d.control + ")";
  let note = "at " + p[0].toFixed(0) + ", " + p[1].toFixed(0) + " \u00b7 centre " + c[0].toFixed(0) + ", " + c[1].toFixed(0);
  if (d.position_from === "tracker")
    note = d.tracker < 0 ? "no position from the tracker yet" :
           (d.tracker_heard ? "" : "SILENT \u00b7 ") + "last position " + span(d.tracker) + " ago \u00b7 " + note;
  $("fieldNote").textContent = note;
}
function rates(d) {
  const s = d.seconds, top = Math.max(d.rate_set * 1.25, 1), H = 120, x0 = 600 - s.length;
  const Y = (v) => H - Math.min(v, top) / top * H;
  let g = '<line x1="0" x2="600" y1="' + Y(d.rate_set) + '" y2="' + Y(d.rate_set) + '" stroke="#8b98a5" stroke-dasharray="6 6"/>';
  let path = "";
  s.forEach((e, i) => { path += (i ? "L" : "M") + (x0 + i) + " " + Y(e[0]).toFixed(1); });
  if (path) g += '<path d="' + path + '" fill="none" stroke="#58a6ff" stroke-width="2" vector-effect="non-scaling-stroke"/>';
  let missed = 0;
  s.forEach((e, i) => {
    if (e[1] > 0) { missed += e[1]; g += '<rect x="' + (x0 + i - 1) + '" y="0" width="3" height="' + H + '" fill="#f85149" opacity=".75"/>'; }
  });
  $("rates").innerHTML = g;
  $("rate").textContent = d.rate < 0 ? "\u2013" : d.rate + " /s";
  $("rate").className = "big " + (d.rate >= 0 && d.rate < d.rate_set * 0.98 ? "warn" : "");
  $("rateSet").textContent = "set " + d.rate_set + " /s";
  $("missed").innerHTML = missed > 0 ? '<span class="bad">' + missed + " passes missed</span> in these 10 minutes (red marks), " +
      d.missed_passes + " since the start" : "no pass missed in these 10 minutes \u00b7 " + d.missed_passes + " since the start";
}
function peers(d) {
  const row = (name, value, bad) => '<tr><td>' + name + '</td><td class="' + (bad ? "bad" : "") + '">' + value + "</td></tr>";
  const peer = (state, refused) => (state === "up" ? '<span class="good">up</span>' : '<span class="bad">down</span>') +
      " \u00b7 " + refused + " refused";
  $("peers").innerHTML = (d.control === "installation" ? "" : row("control", esc(d.control), false)) +
      row("sound computer", peer(d.sound_peer, d.sound_refused), false) +
      row("air jets", peer(d.air_jets, d.air_jets_refused), false) +
      row("dropped cue frames", d.cue_frames_dropped, d.cue_frames_dropped > 0) +
      row("stalls", d.stalls, d.stalls > 0);
}
function bars(values, labels, max, unit, mark) {
  const n = values.length, w = 600 / n;
  let g = "";
  values.forEach((v, i) => {
    const h = max > 0 ? v / max * 80 : 0;
    g += '<rect x="' + (i * w + 1) + '" y="' + (96 - h) + '" width="' + (w - 2) + '" height="' + Math.max(h, 1) +
         '" rx="2" fill="' + (i === mark ? "#d29922" : "#58a6ff") + '"/>';
    if (labels[i] !== "") g += '<text x="' + (i * w + w / 2) + '" y="116" fill="#8b98a5" font-size="' + (w > 40 ? 22 : 13) +
         '" text-anchor="middle">' + esc(labels[i]) + "</text>";
    if (v > 0 && w > 40) g += '<text x="' + (i * w + w / 2) + '" y="' + (90 - h) + '" fill="#e6edf3" font-size="22" text-anchor="middle">' + v + unit + "</text>";
  });
  return '<svg viewBox="0 0 600 120">' + g + "</svg>";
}
function stats(d) {
  const s = d.stats;
  if (!s) { $("stats").textContent = "no statistics (--stats not set)"; return; }
  const hours = s.visits_per_hour, now = new Date().getHours();
  let html = '<div><span class="big">' + s.visits + '</span> <span class="dim">visits ended today' +
      (s.in_progress ? " \u00b7 one playing now" : "") + "</span></div>" +
      bars(hours, hours.map((v, i) => (i % 3 === 0 ? String(i) : "")), Math.max(...hours, 1), "", now) +
      '<div class="dim">by the hour they began (now in amber)</div>';
  const pct = (p) => (p < 0 ? 0 : p);
  const label = (name, p, n) => name + " " + (p < 0 ? "\u2013" : p + "%") + " of " + n;
  html += '<div class="dim">completed, of the visits that reached the level</div>' +
      bars([pct(s.level1_completed_percent), pct(s.level2_completed_percent)],
           [label("rocket", s.level1_completed_percent, s.reached_level1), label("gate", s.level2_completed_percent, s.reached_level2)],
           100, "%", -1);
  const median = (t) => (t < 0 ? "\u2013" : span(t));
  html += '<div class="dim">median time: level 1 ' + median(s.median_level1_s) + " \u00b7 level 2 " + median(s.median_level2_s) +
      (s.autopilot ? " \u00b7 " + s.autopilot + " with the autopilot" : "") + "</div>";
  $("stats").innerHTML = html;
}
function show(d) {
  $("version").textContent = d.version;
  $("uptime").textContent = "up " + span(d.uptime_s) + " \u00b7 pass " + d.pass;
  $("scene").textContent = d.scene_name || ("scene " + d.scene);
  $("sceneFor").textContent = "for " + span(d.scene_s);
  field(d); rates(d); peers(d); stats(d);
  $("warnings").innerHTML = d.warnings.length ?
      '<div class="warn">' + d.pack_warnings + " warning(s)</div><ul>" + d.warnings.map((w) => "<li>" + esc(w) + "</li>").join("") + "</ul>" :
      '<span class="good">no warnings</span>';
  const stale = d.published_ms_ago > 3000;
  $("stale").style.display = stale ? "block" : "none";
  $("stale").textContent = stale ? "the game's loop has not run for " + span(d.published_ms_ago / 1000) : "";
}
let shotAt = 0;
async function poll() {
  try {
    const r = await fetch("/status.json", {cache: "no-store"});
    if (!r.ok) throw new Error(r.status);
    show(await r.json());
    if (Date.now() - shotAt >= 2000) { shotAt = Date.now(); $("shot").src = "/screenshot.png?" + shotAt; }
  } catch (e) {
    $("stale").style.display = "block";
    $("stale").textContent = "no answer from the game";
  }
  setTimeout(poll, 1000);
}
poll();
</script>
</body>
</html>
)page";
}
