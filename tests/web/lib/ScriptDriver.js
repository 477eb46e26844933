// Plays a runner script in the browser as the desktop runner plays it: every command that
// touches the app is followed by frames of exactly 1/60 s on the page's own clock, so a tap,
// a drag or a wait lands on the same frame as on the desktop. Touches are real input events
// (the mouse for a single finger, touch points when a script uses more), sent at design points
// scaled to the canvas (origin at the lower left, y up).
import { stepsFor } from './ScriptFile.js';
import { DESIGN_HEIGHT, DESIGN_WIDTH } from './ImageCompare.js';

// The page's clock in test mode (see host/web/index.html): `window.gamepackTest.step(n)`
// draws n frames of 1/60 s and resolves; `window.gamepackTest.frames` counts them.
export class PageClock {
  constructor(page) {
    this.page = page;
  }

  // Running, with the content it starts on (the splash's and the common package), so that
  // its scenes follow at the desktop's frames.
  async ready(timeout = 60_000) {
    await this.page.waitForFunction(() => window.gamepackTest?.running === true &&
      (typeof window.Module?.contentReady !== 'function' || window.Module.contentReady('.')), null, { timeout });
  }

  async step(count) {
    if (count > 0) await this.page.evaluate((n) => window.gamepackTest.step(n), count);
  }

  async frames() {
    return this.page.evaluate(() => window.gamepackTest.frames);
  }
}

export class ScriptDriver {
  // input: 'mouse' (touch 0 only) or 'touch' (ids 0..31 as touch points).
  constructor(page, { clock = new PageClock(page), canvas = 'canvas', input = 'mouse', onShot = null } = {}) {
    this.page = page;
    this.clock = clock;
    this.canvas = page.locator(canvas);
    this.input = input;
    this.onShot = onShot;
    this.active = new Map();  // touch id -> CSS point, for touch input
    this.skipped = [];        // commands the browser cannot play (dump)
    this.cdp = null;
    this.mouseAt = null;     // where the mouse is, in CSS pixels
  }

  static inputFor(commands) {
    return commands.some((c) => ['down', 'move', 'up'].includes(c.kind) && c.id !== 0) ? 'touch' : 'mouse';
  }

  async play(commands) {
    for (const command of commands) {
      if (!(await this.run(command))) break;
    }
  }

  // False for quit.
  async run(c) {
    switch (c.kind) {
      case 'wait':
        await this.clock.step(stepsFor(c.seconds));
        return true;
      case 'tap':
        await this.touch('down', 0, c.x, c.y);
        await this.touch('up', 0, c.x, c.y);
        return true;
      case 'down':
      case 'move':
      case 'up':
        await this.touch(c.kind, c.id, c.x, c.y);
        return true;
      case 'drag':
        await this.drag(c);
        return true;
      case 'back':
        await this.page.keyboard.press('Escape');
        await this.clock.step(1);
        return true;
      case 'shot':
        if (this.onShot) await this.onShot(c.file, await this.screenshot());
        return true;
      case 'dump':
        this.skipped.push(`line ${c.line}: dump ${c.file}`);
        return true;
      case 'monkey':
        throw new Error(`script line ${c.line}: the browser driver plays no monkey`);
      case 'quit':
        return false;
      default:
        throw new Error(`script line ${c.line}: unknown command ${c.kind}`);
    }
  }

  async screenshot() {
    return this.canvas.screenshot({ type: 'png' });
  }

  // The CSS point of a design point on the canvas as it is laid out now.
  async cssPoint(x, y) {
    const box = await this.canvas.boundingBox();
    if (!box) throw new Error('the canvas is not laid out');
    return {
      x: box.x + (x / DESIGN_WIDTH) * box.width,
      y: box.y + (1 - y / DESIGN_HEIGHT) * box.height,
    };
  }

  // One touch phase, then one frame, as the runner's down/move/up.
  async touch(phase, id, x, y) {
    const at = await this.cssPoint(x, y);
    if (this.input === 'mouse') {
      if (id !== 0) throw new Error(`touch ${id}: a second finger needs touch input`);
      // The mouse moves only where the finger moves: a lift where it is sends no move.
      if (this.mouseAt?.x !== at.x || this.mouseAt?.y !== at.y) await this.page.mouse.move(at.x, at.y);
      this.mouseAt = at;
      if (phase === 'down') await this.page.mouse.down();
      if (phase === 'up') await this.page.mouse.up();
    } else {
      await this.touchPoints(phase, id, at);
    }
    await this.clock.step(1);
  }

  // Touch points through the DevTools protocol: a start or move names every finger down, an
  // end the finger lifted.
  async touchPoints(phase, id, at) {
    this.cdp ??= await this.page.context().newCDPSession(this.page);
    const known = this.active.has(id);
    if (phase !== 'down' && !known) return;
    if (phase === 'up') {
      this.active.delete(id);
      await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [{ x: at.x, y: at.y, id }] });
      return;
    }
    this.active.set(id, at);
    const touchPoints = [...this.active].map(([tid, p]) => ({ x: p.x, y: p.y, id: tid }));
    await this.cdp.send('Input.dispatchTouchEvent', { type: known ? 'touchMove' : 'touchStart', touchPoints });
  }

  // Down at the start, one move a frame along the line, up at the end, as the runner drags.
  async drag(c) {
    await this.touch('down', 0, c.x, c.y);
    const moves = Math.max(1, stepsFor(c.seconds));
    for (let i = 1; i <= moves; ++i) {
      const f = i / moves;
      await this.touch('move', 0, c.x + (c.x2 - c.x) * f, c.y + (c.y2 - c.y) * f);
    }
    await this.touch('up', 0, c.x2, c.y2);
  }
}
