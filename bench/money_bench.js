// The money operations of money_bench.cpp done with break_infinity.js on the same inputs:
//   node money_bench.js INPUTS.json NODE_MODULES_DIR
// Prints {"version": ..., "add_ns": ..., "compare_ns": ..., "long_text_ns": ..., "short_text_ns": ...},
// each the median over the repetitions of the nanoseconds one operation takes.
'use strict';
const fs = require('fs');
const path = require('path');

const [inputsFile, modules] = process.argv.slice(2);
const Decimal = require(path.resolve(modules, 'break_infinity.js'));
const version = JSON.parse(fs.readFileSync(path.resolve(modules, 'break_infinity.js', 'package.json'), 'utf8')).version;
const inputs = JSON.parse(fs.readFileSync(inputsFile, 'utf8'));
const thousand = new Decimal(1000);
const balances = inputs.cases.map((c) => new Decimal(c.balance));
const amounts = inputs.cases.map((c) => new Decimal(c.value).mul(thousand.pow(c.spot)));
// The additions go to copies of the balances, as in the C++ side.
const sums = balances.slice();
let sink = 0;

// Nanoseconds per operation: passes over every input until minSeconds have gone, as in the C++ side.
function measure(operation) {
  const runs = [];
  for (let repetition = 0; repetition < inputs.repetitions; ++repetition) {
    let operations = 0;
    const started = process.hrtime.bigint();
    let elapsed = 0n;
    while (elapsed < BigInt(Math.round(inputs.min_seconds * 1e9))) {
      for (let i = 0; i < balances.length; ++i) operation(i);
      operations += balances.length;
      elapsed = process.hrtime.bigint() - started;
    }
    runs.push(Number(elapsed) / operations);
  }
  runs.sort((a, b) => a - b);
  return runs[Math.floor(runs.length / 2)];
}

const results = {
  version,
  add_ns: measure((i) => { sums[i] = sums[i].add(amounts[i]); }),
  compare_ns: measure((i) => { if (amounts[i].gt(balances[i])) ++sink; }),
  long_text_ns: measure((i) => { sink += balances[i].toFixed(0).length; }),
  short_text_ns: measure((i) => { sink += amounts[i].toExponential(2).length; }),
};
results.sink = sink > 0;
process.stdout.write(JSON.stringify(results) + '\n');
