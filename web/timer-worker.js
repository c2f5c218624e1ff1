// Timers for a hidden tab: the browser holds a hidden page's own timers back (to once a
// second, later once a minute), a worker's it does not, so the program keeps its pace there.
self.onmessage = ({ data }) => {
  setTimeout(() => self.postMessage(data.id), data.ms);
};
