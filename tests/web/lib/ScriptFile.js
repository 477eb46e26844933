// Reads the desktop runner's script format, one command a line ('#' starts a comment):
//   wait S | tap X Y | down/move/up ID X Y | drag X1 Y1 X2 Y2 S | key back | shot FILE.png
//   dump FILE.json | monkey S SEED | quit
// Points are design points (1024 x 614, origin at the lower left). The same rules as the
// runner's own reader, so a script that plays there reads the same here.
import { readFileSync } from 'node:fs';

const MAX_SECONDS = 1_000_000;

function number(word) {
  if (word === undefined || !/^[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$/.test(word)) return null;
  const value = Number(word);
  return Number.isFinite(value) ? value : null;
}

function seconds(word) {
  const value = number(word);
  return value !== null && value >= 0 && value <= MAX_SECONDS ? value : null;
}

function touchId(word) {
  const value = number(word);
  return value !== null && Number.isInteger(value) && value >= 0 && value <= 31 ? value : null;
}

// The command of one line's words, or a string saying what is wrong with them.
function command(name, args) {
  const allPresent = (fields, count) =>
    args.length === count && Object.values(fields).every((v) => v !== null) ? fields : null;
  switch (name) {
    case 'wait':
      return allPresent({ kind: 'wait', seconds: seconds(args[0]) }, 1) ?? 'wait takes seconds';
    case 'tap':
      return allPresent({ kind: 'tap', x: number(args[0]), y: number(args[1]) }, 2) ?? 'tap takes X Y';
    case 'down':
    case 'move':
    case 'up':
      return (
        allPresent({ kind: name, id: touchId(args[0]), x: number(args[1]), y: number(args[2]) }, 3) ??
        `${name} takes a touch id from 0 to 31, then X Y`
      );
    case 'drag':
      return (
        allPresent(
          {
            kind: 'drag',
            x: number(args[0]),
            y: number(args[1]),
            x2: number(args[2]),
            y2: number(args[3]),
            seconds: seconds(args[4]),
          },
          5,
        ) ?? 'drag takes X1 Y1 X2 Y2 and seconds'
      );
    case 'key':
      return args.length === 1 && args[0] === 'back' ? { kind: 'back' } : 'the only key is "back"';
    case 'shot':
    case 'dump':
      return args.length === 1 ? { kind: name, file: args[0] } : `${name} takes a file name`;
    case 'monkey': {
      const seed = number(args[1]);
      const ok = seed !== null && Number.isInteger(seed) && seed >= 0 && seed <= 4294967295;
      return allPresent({ kind: 'monkey', seconds: seconds(args[0]), seed: ok ? seed : null }, 2) ??
        'monkey takes seconds and a whole number as its seed';
    }
    case 'quit':
      return args.length === 0 ? { kind: 'quit' } : 'quit takes nothing';
    default:
      return `unknown command "${name}"`;
  }
}

// The commands of a script's text, each with its 1-based line; throws on the first bad line.
export function parseScript(text) {
  const commands = [];
  text.split('\n').forEach((raw, index) => {
    const words = raw.replace(/#.*/, '').trim().split(/\s+/).filter(Boolean);
    if (words.length === 0) return;
    const parsed = command(words[0], words.slice(1));
    if (typeof parsed === 'string') throw new Error(`script line ${index + 1}: ${parsed}: "${raw.trim()}"`);
    commands.push({ ...parsed, line: index + 1 });
  });
  return commands;
}

export function loadScript(path) {
  return parseScript(readFileSync(path, 'utf8'));
}

// Frames of 1/60 s for a duration, rounded to the nearest as the runner does.
export const STEP_SECONDS = 1 / 60;
export function stepsFor(secondsValue) {
  return Math.round(secondsValue / STEP_SECONDS);
}
