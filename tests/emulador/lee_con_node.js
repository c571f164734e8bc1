// Reads users and punches from a clock with node-zklib and prints them as one
// JSON line (the library prints its own lines before it).
const ZKLib = require('node-zklib');

(async () => {
    const zk = new ZKLib(process.argv[2], Number(process.argv[3]), 10000, 4000);
    try {
        await zk.createSocket();
        const usuarios = await zk.getUsers();
        const fichadas = await zk.getAttendances();
        await zk.disconnect();
        if (usuarios.err || fichadas.err)
            throw usuarios.err || fichadas.err;
        const hora = d => [d.getFullYear(), d.getMonth() + 1, d.getDate(), d.getHours(), d.getMinutes()].join('-');
        const json = JSON.stringify({
            usuarios: usuarios.data.map(u => ({id: u.userId, nombre: u.name, tarjeta: u.cardno})),
            fichadas: fichadas.data.map(f => ({id: f.deviceUserId, hora: hora(f.recordTime)})),
        });
        // Exit only once the line is out: a pipe is written asynchronously.
        process.stdout.write('\n' + json + '\n', () => process.exit(0));
    } catch (e) {
        console.error(String((e && e.message) || e));
        process.exit(1);
    }
})();
