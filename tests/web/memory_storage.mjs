// A Storage for tests: the page's localStorage in memory, with a quota in characters (keys and
// values, as browsers count it) past which setItem throws as a full localStorage does.
export class MemoryStorage {
  constructor(quota = Infinity) {
    this.items = new Map();
    this.quota = quota;
    this.writes = 0;
  }

  getItem(key) {
    return this.items.has(key) ? this.items.get(key) : null;
  }

  setItem(key, value) {
    const text = String(value);
    const used = [...this.items].reduce(
      (n, [k, v]) => n + (k === key ? 0 : k.length + v.length), 0);
    if (used + key.length + text.length > this.quota) {
      const error = new Error('quota exceeded');
      error.name = 'QuotaExceededError';
      throw error;
    }
    this.items.set(key, text);
    ++this.writes;
  }

  removeItem(key) {
    this.items.delete(key);
  }

  get length() {
    return this.items.size;
  }

  key(i) {
    const keys = [...this.items.keys()];
    return i < keys.length ? keys[i] : null;
  }
}
